// File search result sets.
#include "KivTEFileSearch.h"

TKivTESearchFilesFactory *SearchResults = nullptr;

TKivTESearchFilesFactory::TKivTESearchFilesFactory(QObject *parent) : QObject(parent) {}
