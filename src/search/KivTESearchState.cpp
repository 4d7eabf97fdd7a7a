// The process-wide find and replace state.
#include "KivTESearchState.h"

TSearchState SearchState;
