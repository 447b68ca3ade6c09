#include "hid/HidDeviceController.h"
