// Runeweave: converts text between its plain form and nine encodings.

#include <QApplication>
#include <QIcon>

#include "app/access_letter_style.h"
#include "app/app_form.h"
#include "app/demo_hooks.h"
#include "app/error_handler.h"
#include "app/large_text_memory.h"
#include "app/named_mutex.h"

int main(int argc, char* argv[]) {
  runeweave::KeepFreedMemoryForReuse();
  runeweave::CreateNamedMutex("KESTRIL_Runeweave");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(runeweave::kApplicationTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/runeweave.svg")));
  runeweave::InstallAccessLetterStyle();

  runeweave::TAppForm form;
  form.show();
  runeweave::InstallDemoHooks(form);
  return QApplication::exec();
}
