#include "zolv/keywords.h"

#include <gtest/gtest.h>
