#include "BarChart.h"
