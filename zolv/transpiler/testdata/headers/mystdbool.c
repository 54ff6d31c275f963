#include "mystdbool.h"
