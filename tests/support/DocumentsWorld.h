// What the document windows need around them in a test: a settings folder of its own, the
// settings object, the data module, and doubles for prompts, file dialogs and sounds. For the
// test programs of the documents layer and above.
#pragma once

#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

class DocumentsWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = new TTextDataModule();
        AppIniData = &settings;
    }
    void TearDown() override
    {
        AppIniData = nullptr;
        delete module;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return dir.writeBytes(name, bytes);
    }

    TempSettingsDir dir;
    TAppIniData settings;
    ScriptedUserPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingSoundPlayer sounds;
    TTextDataModule *module = nullptr;
};
