// The stored properties of the editor control, kept in "SynEdit"/"Props" and copied to every
// new editor from the template.
#pragma once

class IniFile;
class TSynEdit;

class TSynEditProps
{
public:
    // Automatic encoding detection for files read by editors created from the template.
    bool AutoDecode() const { return m_autoDecode; }
    void SetAutoDecode(bool on) { m_autoDecode = on; }

    // Copies the template's properties to an editor control.
    void AssignTo(TSynEdit *editor) const;

    // Reads the stored properties from the open settings file.
    void Load(IniFile *ini);

private:
    bool m_autoDecode = true;
};
