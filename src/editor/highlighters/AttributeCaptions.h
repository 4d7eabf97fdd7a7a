// The captions the dialogs show for highlighter attributes. The attribute's own name stays what
// the settings file stores; only what the user reads is Japanese.
#pragma once

#include <QString>

// "コメント" for "Comment"; a name without a caption is shown as it is.
QString attributeCaption(const QString &name);
