#include "SegmentedBar.h"
