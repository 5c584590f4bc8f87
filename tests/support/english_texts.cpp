// Tests compare the program's English texts: every test program speaks English, with the English
// plural forms, whatever the language of the machine it runs on.
#include "services/system/ui_language.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
void speakEnglish() {
    tessaro::uiLanguage::apply(u"en"_s);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(speakEnglish)
