#include "GuardedApplication.h"
