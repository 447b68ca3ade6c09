#include "GradientProgress.h"
