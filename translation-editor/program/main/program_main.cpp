// The translation editor: the bilingual document windows, and the automation server of
// "ZPRivezurorudIdoredoza.Application". One instance per user; a later start hands its files
// to the running one.
#include <QWidget>

#include "platform/ui/font_cache_leaks.h"
#include "translation-editor/program/translator_assistant_app.h"

int main(int argc, char** argv) {
    TAAppInfo info;
    TranslatorAssistantApp app;
    return app.Main(argc, argv);
}
