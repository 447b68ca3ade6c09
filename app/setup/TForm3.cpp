#include "TForm3.h"
