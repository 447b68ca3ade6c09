#include "SimBootloader.h"
