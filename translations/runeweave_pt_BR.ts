<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: “%2” na linha %3, coluna %4 não é um número</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: trecho vazio na linha %2, coluna %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: “%2” na linha %3, coluna %4 não é um escape válido</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: “%2” na linha %3, coluna %4 está incompleto</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: “%2” na linha %3, coluna %4 não decodifica para texto UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: substituto sem par na linha %2, coluna %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %2 na linha %3, coluna %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Arquivo de texto (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Texto da janela</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Preto</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Castanho</translation>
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
        <translation>Azul-marinho</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Roxo</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Azul-petróleo</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Cinza</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Prata</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Vermelho</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Verde-limão</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarelo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fúcsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Água</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Branco</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>&amp;Alfabeto</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Cor</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Personalizada...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizada</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Ocidental</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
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
        <translation>Japonês</translation>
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
        <translation>Chinês simplificado</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chinês tradicional</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grego</translation>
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
        <translation>Hebraico</translation>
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
        <translation>Tailandês</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europa Central</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Conjunto de caracteres %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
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
        <translation>Agradecimentos...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Como desinstalar...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Licença...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licença</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Arquivo não encontrado!</translation>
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
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>Não para todos</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Sim para todos</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Tente “%1 --help” para mais informações.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>opção desconhecida “%1”</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>argumento inesperado “%1”; a janela abre um único arquivo</translation>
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
        <translation>Uso: runeweave [ARQUIVO]
 ou: runeweave --help | --version

Abre a janela do Runeweave, que converte o texto enquanto você digita
entre sua forma simples e uma de nove codificações. O ARQUIVO, quando
informado, é carregado na caixa de entrada como faz “Carregar de
arquivo...”; um arquivo que não pode ser carregado é informado numa caixa
de mensagem, como faz esse comando.

Opções:
  -h, --help     mostra esta ajuda
      --version  mostra a versão
      --         fim das opções: o próximo argumento é ARQUIVO, mesmo que
                 comece com “-”

As opções do próprio Qt, como -platform NOME ou -style NOME, também são
aceitas. Para conversões na linha de comando, veja runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>Sobre o %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Reiniciar o aplicativo?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmação</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>Gostei!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Não gostei!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>– sua opinião</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Sua opinião é muito importante para nós.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Do que você gostou ou não gostou?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Incluir meu e-mail:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Falha</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Endereço de e-mail inválido!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Sua opinião foi recebida.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Obrigado!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Algo deu errado. Não foi possível enviar sua opinião.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>NOVA VERSÃO</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Clique para baixar</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Convertendo...</translation>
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
        <translation>Digite a chave: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>A chave deve estar entre 0 e 65535!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Recarregar com codificação</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Pesquisar:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Corrigir codificação quebrada</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>O texto foi lido por engano &amp;como:</translation>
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
        <translation>Corrigir a prévia mais uma vez, para texto danificado duas vezes</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>&amp;Prévia:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Ap&amp;licar</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Corrigido uma vez</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Corrigido %1 vezes</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 a partir de %2: nada foi perdido.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 a partir de %2: %3 caracteres não puderam ser corrigidos.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Salvar como com codificação</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 com BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE com BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE com BOM</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>C&amp;odificação:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Quebras de linha</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (como nas caixas de texto)</translation>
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
        <translation>O texto a converter. A caixa de saída abaixo o acompanha enquanto você digita.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Texto de saída:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Texto de saída</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>O texto de entrada convertido pelo esquema e pela direção escolhidos. Somente leitura.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Entrada</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Carregar de arquivo...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>&amp;Recarregar com codificação</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Mais codificações...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Saída</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Salvar em arquivo...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Salvar como com c&amp;odificação...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Corrigir codificação UTF-8 danificada</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Corrigir codificação &amp;quebrada...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Configurações</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Alterar &amp;fonte...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Remover caracteres nulos</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>Restaurar &amp;padrões...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Ajuda &amp;online</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Notificações de atualização</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Enviar &amp;feedback...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Sobre...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Convertendo...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Carregando...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Lido como %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Lido como %1 (não é UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Lido como %1 (não é UTF-8); parece %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>O caractere %1%2 na linha %3, coluna %4 não pode ser salvo em %5. Nada foi gravado.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>&amp;Detectar codificação...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Selecion&amp;ar tudo</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Detectar codificação</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Nenhum esquema decodifica o texto de entrada.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>O texto de entrada parece ser:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Nenhum esquema explica bem o texto de entrada. Os mais próximos:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Esquema</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Confiança</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Texto decodificado</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Decodifica de novo como</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(hexadecimal; a chave será solicitada)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Decodificar com este esquema</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Parece %1; pressione %2 para trocar</translation>
    </message>
</context>
</TS>
