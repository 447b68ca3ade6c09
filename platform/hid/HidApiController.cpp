#include "HidApiController.h"
