#include "calc/capacite.h"
