// The reload-with-encoding dialog: shows the charset the document was read with and offers every
// other short name of the registry; it only returns the chosen charset id.
#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class TKivButtonEX;
class TKivEditCtrl;
class TKivPanelEX;

class TFormDecordSet : public QDialog
{
    Q_OBJECT
public:
    // `decoderName` is the active document's decoder name, or none when there is no document with
    // an editor (then nothing can be chosen). `metal` is the look chosen by the settings.
    TFormDecordSet(const std::optional<QString> &decoderName, bool metal, QWidget *owner = nullptr);

    // The charset the user chose; 0 when cancelled or closed.
    int32_t SelectedCharsetId = 0;

    QLabel *Label1;
    TKivEditCtrl *KivEditCtrl1;
    QLabel *Label2;
    QComboBox *ComboBox1;
    TKivPanelEX *KivPanelEX12;
    TKivButtonEX *KivButtonEX1;
    TKivButtonEX *KivButtonEX2;

private:
    void ComboBox1Change();
    void KivButtonEX1Click();
    void KivButtonEX2Click();

    QList<int32_t> m_ids; // the charset id of each combo box item
};
