#include "FieldConversion.h"
