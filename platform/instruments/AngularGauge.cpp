#include "AngularGauge.h"
