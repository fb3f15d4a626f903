<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: „%2” w wierszu %3, kolumnie %4 nie jest liczbą</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: pusty fragment w wierszu %2, kolumnie %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: „%2” w wierszu %3, kolumnie %4 nie jest poprawną sekwencją ucieczki</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: „%2” w wierszu %3, kolumnie %4 jest urwane</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: „%2” w wierszu %3, kolumnie %4 nie dekoduje się do tekstu UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: niesparowany surogat w wierszu %2, kolumnie %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %2 w wierszu %3, kolumnie %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Plik tekstowy (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Wszystkie pliki (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Tekst okna</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Czarny</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kasztanowy</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Zielony</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliwkowy</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Granatowy</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Fioletowy</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Morski</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Szary</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Srebrny</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Czerwony</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Limonkowy</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Żółty</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Niebieski</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuksja</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyjan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Biały</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Czcionka</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>&amp;Skrypt</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Kolor</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Niestandardowy...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Niestandardowy</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Zachodni</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Domyślny</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japoński</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Hangul</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>Hangul (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chiński uproszczony</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chiński tradycyjny</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grecki</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turecki</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Wietnamski</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebrajski</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabski</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Bałtycki</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrylica</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Tajski</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Środkowoeuropejski</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Zestaw znaków %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Tak</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Informacje</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Podziękowania...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Jak odinstalować...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Licencja...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licencja</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Nie znaleziono pliku!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Przerwij</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignoruj</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>Nie dla wszystkich</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Tak dla wszystkich</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Więcej informacji: „%1 --help”.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>nieznana opcja „%1”</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>nieoczekiwany argument „%1”; okno otwiera tylko jeden plik</translation>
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
        <translation>Użycie: runeweave [PLIK]
    lub: runeweave --help | --version

Otwiera okno programu Runeweave, który w trakcie pisania przekształca
tekst między postacią zwykłą a jednym z dziewięciu kodowań. Podany PLIK
zostaje wczytany do pola wejściowego tak jak poleceniem „Wczytaj z
pliku...”; plik, którego nie da się wczytać, zostaje zgłoszony w oknie
komunikatu, tak jak przy tym poleceniu.

Opcje:
  -h, --help     wyświetla tę pomoc
      --version  wyświetla wersję
      --         koniec opcji: następny argument to PLIK, nawet jeśli
                 zaczyna się od „-”

Przyjmowane są też własne opcje Qt, takie jak -platform NAZWA lub
-style NAZWA. Konwersje w wierszu poleceń: zobacz runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>O programie %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Uruchomić aplikację ponownie?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Potwierdzenie</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>Podoba mi się!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Nie podoba mi się!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>– opinia</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Bardzo zależy nam na Twojej opinii.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Co Ci się podobało, a co nie?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Dołącz mój e-mail:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Wyślij</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Nieprawidłowy adres e-mail!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sukces</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Otrzymaliśmy Twoją opinię.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Dziękujemy!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Coś poszło nie tak. Nie udało się dostarczyć Twojej opinii.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Spróbuj ponownie później.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>NOWA WERSJA</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Kliknij, aby pobrać</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Konwertowanie...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Podaj klucz: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>Klucz musi mieścić się w zakresie od 0 do 65535!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Wczytaj ponownie z kodowaniem</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Szukaj:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Napraw błędne kodowanie</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>Tekst odczytano błędnie &amp;jako:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Wykryj</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Powtórz</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Napraw podgląd jeszcze raz, dla tekstu uszkodzonego dwukrotnie</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>Po&amp;dgląd:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Zastos&amp;uj</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Naprawiono raz</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Naprawiono %1 razy</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 z %2: nic nie utracono.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 z %2: nie udało się naprawić znaków: %3.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Zapisz jako z kodowaniem</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 z BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE z BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE z BOM</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>&amp;Kodowanie:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Podziały wierszy</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (jak w polach tekstowych)</translation>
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
        <translation>DEKODUJ</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>KODUJ</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schemat</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Tekst wejściowy:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Tekst wejściowy</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>Tekst do przekształcenia. Pole wyjściowe poniżej nadąża za nim w trakcie pisania.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Tekst wyjściowy:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Tekst wyjściowy</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>Tekst wejściowy przekształcony wybranym schematem i w wybranym kierunku. Tylko do odczytu.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Wejście</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Wczytaj z pliku...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>Wczytaj &amp;ponownie z kodowaniem</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Więcej kodowań...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Za&amp;kończ</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>W&amp;yjście</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Zapisz do pliku...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Zapisz jako z &amp;kodowaniem...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Napraw uszkodzone kodowanie UTF-8</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Napraw &amp;błędne kodowanie...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Ustawienia</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Zmień &amp;czcionkę...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Usuń znaki null</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>Przywróć &amp;domyślne...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Pomoc o&amp;nline</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Powiadomienia o aktualizacjach</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Wyślij op&amp;inię...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;O programie...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Konwertowanie...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wczytywanie...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Odczytano jako %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Odczytano jako %1 (to nie UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Odczytano jako %1 (to nie UTF-8); wygląda na %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>Znaku %1%2 w wierszu %3, kolumnie %4 nie można zapisać w %5. Nic nie zapisano.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>&amp;Rozpoznaj kodowanie...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ponów</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Wy&amp;tnij</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiuj</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Wklej</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Rozpoznaj kodowanie</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Żaden schemat nie dekoduje tekstu wejściowego.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>Tekst wejściowy wygląda na:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Żaden schemat nie pasuje dobrze do tekstu wejściowego. Najbliższe:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schemat</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Pewność</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Zdekodowany tekst</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Dekoduje się dalej jako</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(szesnastkowo; pojawi się pytanie o klucz)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Dekoduj tym schematem</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Wygląda na %1; naciśnij %2, aby przełączyć</translation>
    </message>
</context>
</TS>
