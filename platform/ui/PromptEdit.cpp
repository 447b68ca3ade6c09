#include "PromptEdit.h"
