#include "DetailsDialog.h"
