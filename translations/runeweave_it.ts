<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: «%2» alla riga %3, colonna %4 non è un numero</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: elemento vuoto alla riga %2, colonna %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: «%2» alla riga %3, colonna %4 non è una sequenza di escape valida</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: «%2» alla riga %3, colonna %4 è troncato</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: «%2» alla riga %3, colonna %4 non si decodifica in testo UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: surrogato spaiato alla riga %2, colonna %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %2 alla riga %3, colonna %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>File di testo (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Tutti i file (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Testo finestra</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Marrone</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliva</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Blu marino</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Verde acqua</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grigio</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argento</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Giallo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blu</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fucsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Acqua</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Bianco</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>Alfab&amp;eto</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>Co&amp;lore</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Personalizzato...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizzato</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Occidentale</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Simboli</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Giapponese</translation>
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
        <translation>Cinese semplificato</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Cinese tradizionale</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Greco</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turco</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamita</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Ebraico</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabo</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltico</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cirillico</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailandese</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europa centrale</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Set di caratteri %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Ringraziamenti...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Come disinstallare...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Licenza...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licenza</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>File non trovato!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>No a tutti</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Sì a tutti</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Provare «%1 --help» per ulteriori informazioni.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>opzione sconosciuta «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>argomento inatteso «%1»; la finestra apre un solo file</translation>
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
        <translation>Uso: runeweave [FILE]
  o: runeweave --help | --version

Apre la finestra di Runeweave, che converte il testo mentre si digita
tra la sua forma semplice e una di nove codifiche. Se indicato, FILE
viene caricato nella casella di input come fa «Carica da file...»; un
file che non si può caricare viene segnalato in una finestra di
messaggio, come fa quel comando.

Opzioni:
  -h, --help     mostra questo aiuto
      --version  mostra la versione
      --         fine delle opzioni: l&apos;argomento successivo è FILE, anche
                 se inizia con «-»

Sono accettate anche le opzioni di Qt, come -platform NOME o -style NOME.
Per le conversioni dalla riga di comando, vedere runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>Informazioni su %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Riavviare l&apos;applicazione?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>Mi piace!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Non mi piace!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>– feedback</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Il tuo parere è davvero prezioso per noi.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Che cosa ti è piaciuto o non ti è piaciuto?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Includi la mia e-mail:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Indirizzo e-mail non valido!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Operazione riuscita</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Il tuo parere è stato ricevuto.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Grazie!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Si è verificato un problema. Non è stato possibile inviare il tuo parere.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Riprova più tardi.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>NUOVA VERSIONE</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Fai clic per scaricare</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Conversione...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Inserire la chiave: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>La chiave deve essere compresa tra 0 e 65535!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Ricarica con codifica</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Cerca:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Ripara codifica guasta</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>Il testo è stato letto per errore &amp;come:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Rileva</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>R&amp;ipeti</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Ripara l&apos;anteprima ancora una volta, per un testo danneggiato due volte</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>&amp;Anteprima:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>A&amp;pplica</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Riparato una volta</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Riparato %1 volte</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 da %2: nulla è andato perso.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 da %2: non è stato possibile riparare %3 caratteri.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Salva con nome e codifica</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 con BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE con BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE con BOM</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>C&amp;odifica:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Interruzioni di riga</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (come nelle caselle di testo)</translation>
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
        <translation>DECODIFICA</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>CODIFICA</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Testo di input:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Testo di input</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>Il testo da convertire. La casella di output sottostante lo segue mentre si digita.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Testo di output:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Testo di output</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>Il testo di input convertito con lo schema e la direzione scelti. Sola lettura.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Input</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Carica da file...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>&amp;Ricarica con codifica</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Altre codifiche...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Output</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Salva su file...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Salva con &amp;nome e codifica...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Ripara codifica UTF-8 danneggiata</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Ripara codifica &amp;guasta...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>Impo&amp;stazioni</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Cambia &amp;carattere...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Rimuovi caratteri null</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>Ripristina &amp;predefiniti...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Guida in &amp;linea</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Notifiche di aggiornamento</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Invia &amp;feedback...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Informazioni...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversione...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Letto come %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Letto come %1 (non è UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Letto come %1 (non è UTF-8); sembra %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>Il carattere %1%2 alla riga %3, colonna %4 non può essere salvato in %5. Non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>Rileva co&amp;difica...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ripeti</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Incolla</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Seleziona tutto</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Rileva codifica</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Nessuno schema decodifica il testo di input.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>Il testo di input sembra:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Nessuno schema spiega bene il testo di input. I più vicini:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Affidabilità</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Testo decodificato</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Si decodifica ancora come</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(esadecimale; verrà chiesta la chiave)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Decodifica con questo schema</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Sembra %1; premere %2 per passare</translation>
    </message>
</context>
</TS>
