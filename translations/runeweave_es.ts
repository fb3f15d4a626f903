<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: «%2» en la línea %3, columna %4 no es un número</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: fragmento vacío en la línea %2, columna %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: «%2» en la línea %3, columna %4 no es una secuencia de escape válida</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: «%2» en la línea %3, columna %4 está incompleto</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: «%2» en la línea %3, columna %4 no se decodifica como texto UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: suplente sin pareja en la línea %2, columna %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %2 en la línea %3, columna %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Archivo de texto (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Texto de ventana</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Granate</translation>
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
        <translation>Azul marino</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Púrpura</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Verde azulado</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Plata</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Lima</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fucsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Aguamarina</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>Alfa&amp;beto</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Color</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Personalizado...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Occidental</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Símbolo</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonés</translation>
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
        <translation>Chino simplificado</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chino tradicional</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griego</translation>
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
        <translation>Hebreo</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Árabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Báltico</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cirílico</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Tailandés</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Centroeuropeo</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Juego de caracteres %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Agradecimientos...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Cómo desinstalar...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Licencia...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licencia</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>¡No se encontró el archivo!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>No a todo</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Sí a todo</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>opción desconocida «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>argumento inesperado «%1»; la ventana abre un solo archivo</translation>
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
        <translation>Uso: runeweave [ARCHIVO]
 o:  runeweave --help | --version

Abre la ventana de Runeweave, que convierte el texto mientras escribe
entre su forma normal y una de nueve codificaciones. Si se indica un
ARCHIVO, se carga en el cuadro de entrada como lo hace «Cargar desde
archivo...»; un archivo que no se puede cargar se notifica en un cuadro
de mensaje, igual que con esa orden.

Opciones:
  -h, --help     muestra esta ayuda
      --version  muestra la versión
      --         fin de las opciones: el siguiente argumento es ARCHIVO,
                 aunque empiece por «-»

También se aceptan las opciones propias de Qt, como -platform NOMBRE o
-style NOMBRE. Para convertir en la línea de órdenes, vea runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>Acerca de %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>¿Reiniciar la aplicación?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>¡Me gusta!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>¡No me gusta!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>– comentarios</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Agradeceríamos mucho sus comentarios.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>¿Qué le gustó o no le gustó?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Incluir mi correo:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>¡Dirección de correo no válida!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Éxito</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Hemos recibido sus comentarios.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>¡Gracias!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Algo salió mal. No se pudieron enviar sus comentarios.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>NUEVA VERSIÓN</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Haga clic para descargar</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Convirtiendo...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Introduzca la clave: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>¡La clave debe estar entre 0 y 65535!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Recargar con codificación</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Buscar:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Reparar codificación estropeada</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>El texto se leyó por error &amp;como:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Detectar</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Repetir</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Reparar la vista previa una vez más, para texto dañado dos veces</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>&amp;Vista previa:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>A&amp;plicar</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Reparado una vez</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Reparado %1 veces</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 desde %2: no se perdió nada.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 desde %2: no se pudieron reparar %3 caracteres.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Guardar como con codificación</translation>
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
        <translation>C&amp;odificación:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Saltos de línea</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (como en los cuadros de texto)</translation>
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
        <translation>DECODIFICAR</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>CODIFICAR</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Esquema</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Texto de entrada:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Texto de entrada</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>El texto que se va a convertir. El cuadro de salida de abajo lo sigue mientras escribe.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Texto de salida:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Texto de salida</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>El texto de entrada convertido con el esquema y el sentido elegidos. Solo lectura.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Entrada</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Cargar desde archivo...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>&amp;Recargar con codificación</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Más codificaciones...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Salida</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Guardar en archivo...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Guardar como con &amp;codificación...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Reparar codificación UTF-8 dañada</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Reparar codificación &amp;estropeada...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Configuración</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Cambiar &amp;fuente...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Quitar caracteres nulos</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>&amp;Restablecer valores predeterminados...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Ayuda en &amp;línea</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Notificaciones de actualización</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Enviar &amp;comentarios...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Acerca de...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Convirtiendo...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Leído como %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Leído como %1 (no es UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Leído como %1 (no es UTF-8); parece %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>El carácter %1%2 de la línea %3, columna %4 no se puede guardar en %5. No se escribió nada.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>&amp;Detectar codificación...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccion&amp;ar todo</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Detectar codificación</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Ningún esquema decodifica el texto de entrada.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>El texto de entrada parece:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Ningún esquema explica bien el texto de entrada. Los más cercanos:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Esquema</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Confianza</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Texto decodificado</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Se decodifica de nuevo como</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(hexadecimal; se pedirá la clave)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Decodificar con este esquema</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Parece %1; pulse %2 para cambiar</translation>
    </message>
</context>
</TS>
