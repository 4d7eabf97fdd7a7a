// The stored properties of the editors: one value whose look and behaviour every editor takes.
// Kept in the settings file as "SynEdit"/"Props".
#pragma once

#include "EditorProperties.h"

class IniFile;
class TSynEdit;

class TSynEditProps
{
public:
    const EditorProperties &properties() const { return m_props; }
    // Values out of range are brought into the range an editor keeps them in.
    void setProperties(const EditorProperties &Value);

    // The properties hold changes that are to be written (set just before saving).
    bool Modified() const { return m_modified; }
    void SetModified(bool On) { m_modified = On; }

    // The automatic encoding detection, copied in from the setting at start-up.
    bool AutoDecode() const { return m_props.autoDecode; }
    void SetAutoDecode(bool On) { m_props.autoDecode = On; }

    // Gives an editor the properties. The gutter's gradient and the editor's text stay the
    // editor's own.
    void AssignTo(TSynEdit *Editor) const;

    // Fills the properties from the open settings file: the stored ones, or the fresh values
    // when nothing is stored or what is stored cannot be read.
    void Load(IniFile *Ini);
    // Writes the properties to the open settings file; Modified is cleared also when writing
    // fails (the write error is raised).
    void Save(IniFile *Ini);
    // Saves to the settings file when Modified is set.
    void SaveIfModified();

    // The values a new installation starts with where they differ from the control's own.
    static void ApplyFreshDefaults(EditorProperties &Props);

private:
    EditorProperties m_props;
    bool m_modified = false;
};
