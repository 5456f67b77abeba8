#include "app/UcalculK306.h"
