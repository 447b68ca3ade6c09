#include "HidDeviceController.h"
