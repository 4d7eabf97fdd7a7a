// The stored properties of the editors: one hidden editor control, the template, whose look and
// behaviour every editor takes. Kept in the settings file as "SynEdit"/"Props".
#pragma once

#include <memory>

class IniFile;
class TSynEdit;

class TSynEditProps
{
public:
    TSynEditProps();
    ~TSynEditProps();

    // Never shown; its text is not used.
    TSynEdit *Template() const { return m_template.get(); }

    // The template holds changes that are to be written (set just before saving).
    bool Modified() const { return m_modified; }
    void SetModified(bool On) { m_modified = On; }

    // The template's automatic encoding detection, copied in from the setting at start-up.
    bool AutoDecode() const;
    void SetAutoDecode(bool On);

    // Copies the template's properties to an editor, in a fixed order. The gutter's gradient and
    // the editor's text stay the editor's own.
    void AssignTo(TSynEdit *Editor) const;

    // Fills the template from the open settings file: the stored properties, or the fresh values
    // when nothing is stored or what is stored cannot be read.
    void Load(IniFile *Ini);
    // Writes the template to the open settings file; Modified is cleared also when writing fails
    // (the write error is raised).
    void Save(IniFile *Ini);
    // Saves to the settings file when Modified is set.
    void SaveIfModified();

    // The values a new installation starts with where they differ from the control's own.
    static void ApplyFreshDefaults(TSynEdit *Editor);

private:
    std::unique_ptr<TSynEdit> m_template;
    bool m_modified = false;
};
