#pragma once

#include "lib_e/E.h"
