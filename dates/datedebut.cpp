#include "dates/datedebut.h"
