<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: «%2» в строке %3, столбце %4 — не число</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: пустой фрагмент в строке %2, столбце %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: «%2» в строке %3, столбце %4 — недопустимая escape-последовательность</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: «%2» в строке %3, столбце %4 обрывается</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: «%2» в строке %3, столбце %4 не декодируется в текст UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: непарный суррогат в строке %2, столбце %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %2 в строке %3, столбце %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Текстовый файл (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Текст окна</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Тёмно-бордовый</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Оливковый</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Тёмно-синий</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Фиолетовый</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Сине-зелёный</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Серебристый</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Лаймовый</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Фуксия</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>Набор си&amp;мволов</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Цвет</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Другой...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Другой</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Западный</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Символ</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Японский</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Хангыль</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>Хангыль (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Китайский упрощённый</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Китайский традиционный</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Греческий</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Турецкий</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Вьетнамский</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Иврит</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Арабский</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Балтийский</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Кириллица</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Тайский</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Центральноевропейский</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Набор символов %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Благодарности...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Как удалить...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Лицензия...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Лицензия</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Файл не найден!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>Нет для всех</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Да для всех</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Подробнее: «%1 --help».</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>лишний аргумент «%1»: окно открывает только один файл</translation>
    </message>
    <message>
        <source>Usage: runeweave [FILE]
  or:  runeweave --help | --version

Opens the Runeweave window, which converts text between its plain form and
one of nine encodings as you type. FILE, when given, is loaded into the
input box as &quot;Load from file...&quot; loads it; a file that cannot be loaded
is reported in a message box, as that command reports it.

Options:
  -h, --help     print this help
      --version  print the version
      --         end the options: the next argument is FILE, even if it
                 starts with &quot;-&quot;

Qt&apos;s own options, such as -platform NAME or -style NAME, are accepted as
well. For conversions on the command line, see runeweave-cli(1).
</source>
        <translation>Использование: runeweave [ФАЙЛ]
          или: runeweave --help | --version

Открывает окно Runeweave, которое по мере ввода преобразует текст между
обычной формой и одной из девяти кодировок. Указанный ФАЙЛ загружается
в поле ввода так же, как командой «Загрузить из файла...»; если файл
не удаётся загрузить, об этом сообщает окно сообщения, как и при этой
команде.

Параметры:
  -h, --help     показать эту справку
      --version  показать версию
      --         конец параметров: следующий аргумент — ФАЙЛ, даже если
                 он начинается с «-»

Принимаются и собственные параметры Qt, например -platform ИМЯ или
-style ИМЯ. Преобразования в командной строке: см. runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>О программе %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Перезапустить приложение?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>Нравится!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Не нравится!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>— отзыв</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Нам очень важен ваш отзыв.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Что вам понравилось или не понравилось?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Указать мой e-mail:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Неверный адрес e-mail!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Ваш отзыв получен.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Спасибо!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Что-то пошло не так. Не удалось доставить ваш отзыв.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Повторите попытку позже.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>НОВАЯ ВЕРСИЯ</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Нажмите, чтобы скачать</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Преобразование...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Введите ключ: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>Ключ должен быть от 0 до 65535!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Перезагрузить в кодировке</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Поиск:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Исправить повреждённую кодировку</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>Текст был ошибочно прочитан &amp;как:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Определить</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Исправить предпросмотр ещё раз — для текста, испорченного дважды</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>П&amp;редпросмотр:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Пр&amp;именить</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Исправлено один раз</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Исправлено раз: %1</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 из %2: ничего не потеряно.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 из %2: не удалось исправить символов: %3.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Сохранить как с кодировкой</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 с BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE с BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE с BOM</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>&amp;Кодировка:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Переводы строк</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (как в текстовых полях)</translation>
    </message>
    <message>
        <source>&amp;LF</source>
        <translation>&amp;LF</translation>
    </message>
</context>
<context>
    <name>runeweave::TAppForm</name>
    <message>
        <source>DECODE</source>
        <translation>ДЕКОДИРОВАТЬ</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>КОДИРОВАТЬ</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Схема</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Исходный текст:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Исходный текст</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>Текст для преобразования. Поле результата ниже следует за ним по мере ввода.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Результат:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>Исходный текст, преобразованный выбранной схемой в выбранном направлении. Только для чтения.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Ввод</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Загрузить из файла...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>&amp;Перезагрузить в кодировке</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Другие кодировки...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>В&amp;ывод</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Сохранить в файл...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Сохранить &amp;как с кодировкой...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Исправить испорченную кодировку UTF-8</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Исправить &amp;повреждённую кодировку...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Изменить &amp;шрифт...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Удалять нулевые символы</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>&amp;Сбросить настройки...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Справка в &amp;Интернете</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Уведомления об обновлениях</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>&amp;Отправить отзыв...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>О &amp;программе...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Преобразование...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Прочитано как %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Прочитано как %1 (не UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Прочитано как %1 (не UTF-8); похоже на %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>Символ %1%2 в строке %3, столбце %4 нельзя сохранить в %5. Ничего не записано.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>&amp;Определить кодировку...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Выделить в&amp;сё</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Определить кодировку</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Ни одна схема не декодирует исходный текст.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>Исходный текст похож на:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Ни одна схема не подходит к исходному тексту. Ближайшие:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Схема</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Уверенность</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Декодированный текст</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Декодируется дальше как</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(шестнадцатеричный; будет запрошен ключ)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Декодировать этой схемой</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Похоже на %1; нажмите %2, чтобы переключиться</translation>
    </message>
</context>
</TS>
