#pragma once

// Points, sizes and rectangles are public values (trait collections hold a scale): their home is
// include/.
#include <halvoran/ui/Geometry.h>
