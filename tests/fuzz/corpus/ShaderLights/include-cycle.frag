#include "1"
#include "2"
#include "1"
