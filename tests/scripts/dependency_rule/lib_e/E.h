#pragma once

#include "lib_f/F.h"
