// File search: the owner of the result sets of earlier searches.
#pragma once

#include <QObject>

class TKivTESearchFilesFactory : public QObject
{
    Q_OBJECT
public:
    explicit TKivTESearchFilesFactory(QObject *parent = nullptr);
};

extern TKivTESearchFilesFactory *SearchResults;
