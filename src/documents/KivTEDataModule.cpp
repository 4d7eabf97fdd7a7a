// The document data module.
#include "KivTEDataModule.h"

TTextDataModule *TextDataModule = nullptr;

TTextDataModule::TTextDataModule(QObject *parent) : QObject(parent)
{
    TextDataModule = this;
}

TTextDataModule::~TTextDataModule()
{
    if (TextDataModule == this)
        TextDataModule = nullptr;
}

// The print component arrives with printing; until then its defaults stay.
void TTextDataModule::LoadPrintDefaults() {}

// The recent-files manager arrives with the documents; until then there is no list.
void TTextDataModule::ActivateRecentFiles(bool, int) {}

void TTextDataModule::AddRecentFile(const QString &) {}
