<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1 : « %2 » à la ligne %3, colonne %4 n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1 : élément vide à la ligne %2, colonne %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1 : « %2 » à la ligne %3, colonne %4 n&apos;est pas un échappement valide</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1 : « %2 » à la ligne %3, colonne %4 est tronqué</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1 : « %2 » à la ligne %3, colonne %4 ne donne pas un texte UTF-8</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1 : substitut non apparié à la ligne %2, colonne %3</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1 : %2 à la ligne %3, colonne %4</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Fichier texte (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Texte de fenêtre</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Bordeaux</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Bleu marine</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Sarcelle</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argent</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Citron vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>&amp;Jeu de caractères</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Couleur</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Personnalisée...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Occidental</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Hangeul</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>Hangeul (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chinois simplifié</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chinois traditionnel</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamien</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Balte</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrillique</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thaï</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europe centrale</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Jeu de caractères %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Remerciements...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Comment désinstaller...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Licence...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Fichier introuvable !</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>Non à tout</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Oui à tout</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Essayez « %1 --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>option inconnue « %1 »</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>argument inattendu « %1 » ; la fenêtre ouvre un seul fichier</translation>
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
        <translation>Usage : runeweave [FICHIER]
   ou : runeweave --help | --version

Ouvre la fenêtre de Runeweave, qui convertit le texte, au fil de la
saisie, entre sa forme brute et l&apos;un des neuf encodages. Le FICHIER
indiqué est chargé dans la zone d&apos;entrée comme le fait « Charger depuis
un fichier... » ; un fichier qui ne peut pas être chargé est signalé dans
une boîte de message, comme le fait cette commande.

Options :
  -h, --help     afficher cette aide
      --version  afficher la version
      --         fin des options : l&apos;argument suivant est le FICHIER, même
                 s&apos;il commence par « - »

Les options propres à Qt, comme -platform NOM ou -style NOM, sont aussi
acceptées. Pour convertir en ligne de commande, voir runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>À propos de %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Redémarrer l&apos;application ?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>J&apos;aime !</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Je n&apos;aime pas !</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>– votre avis</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Votre avis nous intéresse vraiment.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Qu&apos;avez-vous aimé ou pas ?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>Joindre mon e-mail :</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Adresse e-mail non valide !</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Votre avis a bien été reçu.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Merci !</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Une erreur s&apos;est produite. Votre avis n&apos;a pas pu être transmis.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>MISE À JOUR DISPONIBLE</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>Cliquez pour télécharger</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Conversion...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Veuillez saisir la clé : (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>La clé doit être comprise entre 0 et 65535 !</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Recharger avec un encodage</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Réparer un encodage cassé</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>Le texte a été lu à tort &amp;comme :</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Détecter</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Répéter</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Réparer l&apos;aperçu une fois de plus, pour un texte abîmé deux fois</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>Aper&amp;çu :</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Réparé une fois</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>Réparé %1 fois</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1 depuis %2 : rien de perdu.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1 depuis %2 : %3 caractères n&apos;ont pas pu être réparés.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Enregistrer sous avec un encodage</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 avec BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE avec BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE avec BOM</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>&amp;Encodage :</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Sauts de ligne</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (comme dans les zones de texte)</translation>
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
        <translation>DÉCODER</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>ENCODER</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schéma</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Texte d&apos;entrée :</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Texte d&apos;entrée</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>Le texte à convertir. La zone de sortie en dessous le suit au fil de la saisie.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Texte de sortie :</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Texte de sortie</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>Le texte d&apos;entrée converti selon le schéma et le sens choisis. Lecture seule.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Entrée</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Charger depuis un fichier...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>&amp;Recharger avec un encodage</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Autres encodages...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Sortie</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>&amp;Enregistrer dans un fichier...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Enregistrer &amp;sous avec un encodage...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>&amp;Réparer l&apos;encodage UTF-8 endommagé</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Réparer un encodage &amp;cassé...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Changer la &amp;police...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Supprimer les caractères nuls</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>&amp;Rétablir les valeurs par défaut...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Aide en &amp;ligne</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Notifications de mise à jour</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Envoyer un &amp;avis...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversion...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>Lu en %1</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>Lu en %1 (pas en UTF-8)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>Lu en %1 (pas en UTF-8) ; ressemble à %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>Le caractère %1%2 à la ligne %3, colonne %4 ne peut pas être enregistré en %5. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>&amp;Détecter l&apos;encodage...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Détecter l&apos;encodage</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Aucun schéma ne décode le texte d&apos;entrée.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>Le texte d&apos;entrée ressemble à :</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Aucun schéma n&apos;explique bien le texte d&apos;entrée. Les plus proches :</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schéma</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Confiance</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Texte décodé</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Se décode encore en</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(hexadécimal ; la clé sera demandée)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>&amp;Décoder avec ce schéma</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>Ressemble à %1 ; appuyez sur %2 pour basculer</translation>
    </message>
</context>
</TS>
