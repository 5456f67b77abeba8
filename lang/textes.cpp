#include "lang/textes.h"
