// The editor options dialog: the stored editor properties on five pages (colours and font,
// caret and keys, the gutter, the behaviour flags, the key map). A page is marked while one of
// its controls differs from the stored properties; the two confirming buttons are enabled while
// some page is marked.
#pragma once

#include "EditorColorFontPage.h"
#include "EditorControlPage.h"
#include "EditorFlagsPage.h"
#include "EditorGutterPage.h"
#include "EditorKeysPage.h"
#include "EditorProperties.h"

#include <QDialog>

class QCheckBox;
class QTabWidget;
class TKivButtonEX;
class TKivEditCtrl;
class TKivFormInfo;
class TKivNumEditCtrl;

// The dialog is made of its pages: each page's controls are the dialog's own.
class TFormOptEditor : public QDialog,
                       public EditorColorFontPage,
                       public EditorControlPage,
                       public EditorGutterPage,
                       public EditorFlagsPage,
                       public EditorKeysPage
{
    Q_OBJECT
public:
    enum Page { pgColorFont, pgControl, pgGutter, pgOptions, pgKeys, PageCount };

    explicit TFormOptEditor(QWidget *owner = nullptr);

    // The page's change mark (0 or 1).
    int PageMark(int page) const;
    // Whether the page's controls differ from the stored properties.
    bool PageDiffers(int page) const;
    // Opens the key-assignment editor on a copy of the stored key map; OK replaces it.
    void EditKeys();

    QTabWidget *PageControl1;
    TKivButtonEX *SaveButton;   // "保存して終了"
    TKivButtonEX *UpdateButton; // "更新して終了"
    TKivButtonEX *CloseButton;
    TKivFormInfo *KivFormInfo1;

private:
    void fillFromTemplate();
    void changed();
    void pageChanged(int page);
    void chooseFont(TKivEditCtrl *name, TKivNumEditCtrl *size, QCheckBox *const styles[4]);
    // The template with every control's value put in.
    EditorProperties propertiesFromControls() const;
    void copyToOpenEditors() const;
    void updateAndClose();
    void saveAndClose();

    bool m_loading = false;
};
