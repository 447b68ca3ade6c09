#include "SimHidBus.h"
