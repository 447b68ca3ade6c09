#include "SimTester.h"
