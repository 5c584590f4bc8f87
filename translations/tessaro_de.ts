<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Tessaro! – Paste a Link. Grab Your Clip.</source>
        <translation>Tessaro! – Link einfügen. Clip holen.</translation>
    </message>
    <message>
        <source>Cuts a section out of an online video and saves it as a clip: paste a link, give a start and an end time, and Tessaro! makes an MKV file in the folder of your choice.</source>
        <translation>Schneidet einen Abschnitt aus einem Online-Video aus und speichert ihn als Clip: Fügen Sie einen Link ein, geben Sie eine Anfangs- und eine Endzeit an, und Tessaro! erstellt eine MKV-Datei im Ordner Ihrer Wahl.</translation>
    </message>
    <message>
        <source>Built with</source>
        <translation>Erstellt mit</translation>
    </message>
    <message>
        <source>Qt 6 – GNU Lesser General Public License v3</source>
        <translation>Qt 6 – GNU Lesser General Public License v3</translation>
    </message>
    <message>
        <source>QCoro – MIT License</source>
        <translation>QCoro – MIT-Lizenz</translation>
    </message>
    <message>
        <source>External tools</source>
        <translation>Externe Tools</translation>
    </message>
    <message>
        <source>FFmpeg and FFprobe – GNU Lesser General Public License v2.1 or later; GNU General Public License v2 or later for builds with its optional GPL parts</source>
        <translation>FFmpeg und FFprobe – GNU Lesser General Public License v2.1 oder neuer; GNU General Public License v2 oder neuer für Builds mit den optionalen GPL-Teilen</translation>
    </message>
    <message>
        <source>yt-dlp – The Unlicense</source>
        <translation>yt-dlp – The Unlicense</translation>
    </message>
    <message>
        <source>Deno – MIT License</source>
        <translation>Deno – MIT-Lizenz</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Tessaro! – Paste a Link. Grab Your Clip.</source>
        <extracomment>The window&apos;s title: the program&apos;s name and its motto.</extracomment>
        <translation>Tessaro! – Link einfügen. Clip holen.</translation>
    </message>
</context>
<context>
    <name>BrandHeader</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Helles Design</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>Theme follows the system</source>
        <translation>Design folgt dem System</translation>
    </message>
    <message>
        <source>Could not open the file chooser. %1</source>
        <translation>Die Dateiauswahl konnte nicht geöffnet werden. %1</translation>
    </message>
</context>
<context>
    <name>CacheClearing</name>
    <message>
        <source>Temporary source cache cleared. Saved clips are unchanged.</source>
        <translation>Der Cache der temporären Quellen wurde geleert. Gespeicherte Clips bleiben unverändert.</translation>
    </message>
    <message>
        <source>Cache is busy. Wait for queued clips or maintenance to finish, then try again.</source>
        <translation>Der Cache wird gerade verwendet. Warten Sie, bis die Clips in der Warteschlange oder die Wartung fertig sind, und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>CacheProblemRow</name>
    <message>
        <source>Retry clearing cache</source>
        <translation>Leeren des Caches wiederholen</translation>
    </message>
</context>
<context>
    <name>ClipCheck</name>
    <message>
        <source>an unknown codec</source>
        <extracomment>Takes the place of a codec&apos;s name: &quot;The clip&apos;s video is an unknown codec instead of H.264.&quot;</extracomment>
        <translation>ein unbekannter Codec</translation>
    </message>
    <message>
        <source>The clip has no WebVTT subtitle tracks instead of %1.</source>
        <extracomment>%1 is the number of tracks the clip should have.</extracomment>
        <translation>Der Clip hat keine WebVTT-Untertitelspuren statt %1.</translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n WebVTT subtitle tracks instead of none.</source>
        <translation>
            <numerusform>Der Clip hat %n WebVTT-Untertitelspur statt keiner.</numerusform>
            <numerusform>Der Clip hat %n WebVTT-Untertitelspuren statt keiner.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n WebVTT subtitle tracks instead of %1.</source>
        <extracomment>%1 is the number of tracks the clip should have.</extracomment>
        <translation>
            <numerusform>Der Clip hat %n WebVTT-Untertitelspur statt %1.</numerusform>
            <numerusform>Der Clip hat %n WebVTT-Untertitelspuren statt %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The clip has no video although the source has.</source>
        <translation>Der Clip hat kein Bild, obwohl die Quelle eines hat.</translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n video streams instead of one.</source>
        <translation>
            <numerusform>Der Clip hat %n Videospur statt einer.</numerusform>
            <numerusform>Der Clip hat %n Videospuren statt einer.</numerusform>
        </translation>
    </message>
    <message>
        <source>The clip&apos;s video is %1 instead of H.264.</source>
        <extracomment>%1 is the codec&apos;s name as ffprobe gives it (hevc, vp9).</extracomment>
        <translation>Das Video des Clips ist %1 statt H.264.</translation>
    </message>
    <message>
        <source>The clip has no sound although the source has.</source>
        <translation>Der Clip hat keinen Ton, obwohl die Quelle einen hat.</translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n sound streams instead of one.</source>
        <translation>
            <numerusform>Der Clip hat %n Tonspur statt einer.</numerusform>
            <numerusform>Der Clip hat %n Tonspuren statt einer.</numerusform>
        </translation>
    </message>
    <message>
        <source>The clip&apos;s sound is %1 instead of AAC.</source>
        <extracomment>%1 is the codec&apos;s name as ffprobe gives it (opus, mp3).</extracomment>
        <translation>Der Ton des Clips ist %1 statt AAC.</translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n subtitle tracks that are not WebVTT.</source>
        <translation>
            <numerusform>Der Clip hat %n Untertitelspur, die nicht WebVTT ist.</numerusform>
            <numerusform>Der Clip hat %n Untertitelspuren, die nicht WebVTT sind.</numerusform>
        </translation>
    </message>
    <message>
        <source>The clip&apos;s length cannot be read.</source>
        <translation>Die Länge des Clips lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The clip is %1 s long instead of the %2 s asked for.</source>
        <extracomment>%1 is the clip&apos;s length in seconds, %2 the length asked for.</extracomment>
        <translation>Der Clip ist %1 s lang statt der gewünschten %2 s.</translation>
    </message>
    <message>
        <source>Unable to inspect the clip</source>
        <translation>Der Clip konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>The clip may be damaged: %1</source>
        <extracomment>%1 is what ffprobe printed (not translated).</extracomment>
        <translation>Der Clip ist möglicherweise beschädigt: %1</translation>
    </message>
    <message>
        <source>Could not check the clip before saving it: %1</source>
        <extracomment>%1 is the failure.</extracomment>
        <translation>Der Clip konnte vor dem Speichern nicht geprüft werden: %1</translation>
    </message>
</context>
<context>
    <name>ClipEncoder</name>
    <message>
        <source>Encoding with subtitles failed; retrying without subtitles.
%1</source>
        <extracomment>%1 is what ffmpeg printed (not translated), on the lines below.</extracomment>
        <translation>Das Umwandeln mit Untertiteln ist fehlgeschlagen; neuer Versuch ohne Untertitel.
%1</translation>
    </message>
    <message>
        <source>Clip encoding failed</source>
        <translation>Umwandeln des Clips fehlgeschlagen</translation>
    </message>
    <message>
        <source>ffmpeg produced an empty clip.</source>
        <translation>ffmpeg hat einen leeren Clip erzeugt.</translation>
    </message>
</context>
<context>
    <name>ClipJob</name>
    <message>
        <source>Queued</source>
        <extracomment>The words below name a clip&apos;s state on its card and in tessaro-clip&apos;s progress lines.</extracomment>
        <translation>In der Warteschlange</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Cutting</source>
        <translation>Wird geschnitten</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
</context>
<context>
    <name>ClipPipeline</name>
    <message>
        <source>Cannot write to the output folder. Use the folder button to choose a writable folder and grant access, then create the clip again. %1</source>
        <extracomment>%1 is what failed in the folder (&quot;Creation failed&quot;).</extracomment>
        <translation>In den Zielordner kann nicht geschrieben werden. Wählen Sie mit der Ordner-Schaltfläche einen beschreibbaren Ordner aus, erteilen Sie den Zugriff und erstellen Sie den Clip dann erneut. %1</translation>
    </message>
    <message>
        <source>Source cache unavailable or unusable; downloading again. %1</source>
        <extracomment>%1 is the failure.</extracomment>
        <translation>Der Zwischenspeicher für Quellvideos ist nicht verfügbar oder unbrauchbar; das Video wird erneut heruntergeladen. %1</translation>
    </message>
    <message>
        <source>Could not remove unusable cached source. %1</source>
        <extracomment>%1 is the failure.</extracomment>
        <translation>Das unbrauchbare zwischengespeicherte Quellvideo konnte nicht entfernt werden. %1</translation>
    </message>
    <message>
        <source>Could not remove temporary directory %1: %2</source>
        <extracomment>%1 is the folder, %2 what failed.</extracomment>
        <translation>Der temporäre Ordner %1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Could not remove unfinished clip %1: %2</source>
        <extracomment>%1 is the clip&apos;s file, %2 the failure.</extracomment>
        <translation>Der unfertige Clip %1 konnte nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>ClipQueue</name>
    <message>
        <source>Clip queue (%1)</source>
        <extracomment>The queue&apos;s heading; %1 is the number of clips in it.</extracomment>
        <translation>Warteschlange (%1)</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>Fertige entfernen</translation>
    </message>
    <message>
        <source>%1 · %2%</source>
        <extracomment>A running clip&apos;s state and how far it is, in percent: &quot;Downloading · 13%&quot;.</extracomment>
        <translation>%1 · %2 %</translation>
    </message>
</context>
<context>
    <name>ClipRequest</name>
    <message>
        <source>Choose a valid output directory.</source>
        <translation>Wählen Sie einen gültigen Zielordner aus.</translation>
    </message>
    <message>
        <source>%1 URL must refer to the source video.</source>
        <extracomment>%1 is the time field&apos;s name (&quot;Start&quot; or &quot;End&quot;).</extracomment>
        <translation>Der Link bei „%1“ muss auf das Quellvideo verweisen.</translation>
    </message>
    <message>
        <source>%1 URL needs a timestamp (for example, t=90).</source>
        <extracomment>%1 is the time field&apos;s name (&quot;Start&quot; or &quot;End&quot;).</extracomment>
        <translation>Der Link bei „%1“ braucht eine Zeitangabe (zum Beispiel t=90).</translation>
    </message>
    <message>
        <source>Enter an end time for the clip.</source>
        <translation>Geben Sie eine Endzeit für den Clip ein.</translation>
    </message>
    <message>
        <source>End time must be later than start time.</source>
        <translation>Die Endzeit muss nach der Startzeit liegen.</translation>
    </message>
</context>
<context>
    <name>ClipSubtitles</name>
    <message>
        <source>Some automatic subtitles could not be downloaded; continuing with available tracks.
%1</source>
        <translation>Einige automatische Untertitel konnten nicht heruntergeladen werden; es geht mit den verfügbaren Spuren weiter.
%1</translation>
    </message>
    <message>
        <source>Some manual subtitles could not be downloaded; continuing with available tracks.
%1</source>
        <translation>Einige manuelle Untertitel konnten nicht heruntergeladen werden; es geht mit den verfügbaren Spuren weiter.
%1</translation>
    </message>
    <message>
        <source>Could not finish downloading automatic subtitles; continuing with available tracks.
%1</source>
        <translation>Die automatischen Untertitel konnten nicht vollständig heruntergeladen werden; es geht mit den verfügbaren Spuren weiter.
%1</translation>
    </message>
    <message>
        <source>Could not finish downloading manual subtitles; continuing with available tracks.
%1</source>
        <translation>Die manuellen Untertitel konnten nicht vollständig heruntergeladen werden; es geht mit den verfügbaren Spuren weiter.
%1</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot close file</source>
        <translation>Datei kann nicht geschlossen werden</translation>
    </message>
    <message>
        <source>YouTube limited subtitle requests (HTTP 429); continuing with tracks already downloaded.</source>
        <translation>YouTube hat die Anfragen nach Untertiteln begrenzt (HTTP 429); es geht mit den bereits heruntergeladenen Spuren weiter.</translation>
    </message>
    <message>
        <source>Unable to inspect subtitle track</source>
        <translation>Die Untertitelspur konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>Expected &quot;streams&quot; to be an array.</source>
        <extracomment>&quot;streams&quot; is a key of ffprobe&apos;s answer (not translated).</extracomment>
        <translation>„streams“ sollte eine Liste sein.</translation>
    </message>
    <message>
        <source>No usable VTT subtitle stream.</source>
        <translation>Keine brauchbare VTT-Untertitelspur.</translation>
    </message>
    <message>
        <source>No subtitle tracks selected or available; the clip will have no subtitles.</source>
        <translation>Keine Untertitelspuren ausgewählt oder verfügbar; der Clip erhält keine Untertitel.</translation>
    </message>
    <message>
        <source>Skipping unusable subtitle track %1.
%2</source>
        <extracomment>%1 is the track&apos;s language code (en, de), %2 the failure on the lines below.</extracomment>
        <translation>Die unbrauchbare Untertitelspur %1 wird übersprungen.
%2</translation>
    </message>
    <message>
        <source>Subtitles are unavailable; the clip will have no subtitles.</source>
        <translation>Untertitel sind nicht verfügbar; der Clip erhält keine Untertitel.</translation>
    </message>
</context>
<context>
    <name>ClipWorkspace</name>
    <message numerus="yes">
        <source>%n clips are not finished. Quit anyway?</source>
        <translation>
            <numerusform>%n Clip ist noch nicht fertig. Trotzdem beenden?</numerusform>
            <numerusform>%n Clips sind noch nicht fertig. Trotzdem beenden?</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder chooser could not be created.</source>
        <translation>Die Ordnerauswahl konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>New clip</source>
        <translation>Neuer Clip</translation>
    </message>
    <message>
        <source>YouTube URL</source>
        <translation>YouTube-URL</translation>
    </message>
    <message>
        <source>Paste a timestamped YouTube URL to fill Start.</source>
        <translation>Fügen Sie eine YouTube-URL mit Zeitmarke ein, um Anfang auszufüllen.</translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>Names the frame picture at the clip&apos;s start, as the Start field does.</extracomment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Seconds, mm:ss, hh:mm:ss, or 1h2m3s. Paste a timestamped URL to fill YouTube URL and Start. Blank defaults to the source time or 00:00.</source>
        <translation>Sekunden, mm:ss, hh:mm:ss oder 1h2m3s. Fügen Sie eine URL mit Zeitmarke ein, um YouTube-URL und Anfang auszufüllen. Leer bedeutet die Zeitmarke der URL oder 00:00.</translation>
    </message>
    <message>
        <source>End</source>
        <extracomment>Names the frame picture at the clip&apos;s end, as the End field does.</extracomment>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Required, later than Start. Seconds, mm:ss, hh:mm:ss, or 1h2m3s. Paste a timestamped URL to fill YouTube URL and End.</source>
        <translation>Erforderlich, später als Anfang. Sekunden, mm:ss, hh:mm:ss oder 1h2m3s. Fügen Sie eine URL mit Zeitmarke ein, um YouTube-URL und Ende auszufüllen.</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Fills Start and End with the chapter&apos;s range.</source>
        <translation>Füllt Anfang und Ende mit dem Bereich des Kapitels.</translation>
    </message>
    <message>
        <source>No chapter</source>
        <translation>Kein Kapitel</translation>
    </message>
    <message>
        <source>Desired quality</source>
        <translation>Gewünschte Qualität</translation>
    </message>
    <message>
        <source>Choose the highest available quality at or below this selection. Best available has no resolution cap.</source>
        <translation>Verwendet die höchste verfügbare Qualität bis zu dieser Auswahl. Die beste verfügbare Qualität hat keine Auflösungsgrenze.</translation>
    </message>
    <message>
        <source>Download subs</source>
        <translation>Untertitel herunterladen</translation>
    </message>
    <message>
        <source>Embed the selected subtitle languages in the MKV. Missing tracks warn without failing the clip. Settings are saved per queued clip.</source>
        <translation>Bettet die ausgewählten Untertitelsprachen in die MKV-Datei ein. Fehlende Spuren führen zu einer Warnung, nicht zum Abbruch des Clips. Die Einstellungen gelten für jeden Clip in der Warteschlange einzeln.</translation>
    </message>
    <message>
        <source>Include auto generated subs (experimental)</source>
        <translation>Automatisch erstellte Untertitel einbeziehen (experimentell)</translation>
    </message>
    <message>
        <source>Include original auto generated and auto translated subtitles. Fetching these subtitles, especially in uncommon languages, can often fail.</source>
        <translation>Bezieht automatisch erstellte und automatisch übersetzte Untertitel ein. Das Abrufen dieser Untertitel schlägt häufig fehl, besonders bei selteneren Sprachen.</translation>
    </message>
    <message>
        <source>Retry saving folder</source>
        <translation>Speichern des Ordners wiederholen</translation>
    </message>
    <message>
        <source>Reuses a temporary source for the same video and requested quality, or downloads it first. Uses the highest available quality at or below your selection, then encodes the range. Clips run one at a time.</source>
        <translation>Verwendet eine temporäre Quelle desselben Videos in der gewünschten Qualität erneut oder lädt sie zuerst herunter. Nimmt die höchste verfügbare Qualität bis zu Ihrer Auswahl und kodiert dann den Bereich. Clips werden nacheinander erstellt.</translation>
    </message>
    <message>
        <source>Tip: Right-click a YouTube video and choose “Copy video URL at current time”. Paste it into YouTube URL, Start, or End.</source>
        <translation>Tipp: Klicken Sie mit der rechten Maustaste auf ein YouTube-Video und wählen Sie „Video-URL an dieser Stelle kopieren“. Fügen Sie sie in YouTube-URL, Anfang oder Ende ein.</translation>
    </message>
</context>
<context>
    <name>ClipboardService</name>
    <message>
        <source>No clipboard is available.</source>
        <translation>Es ist keine Zwischenablage verfügbar.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>clip start (blank: the link&apos;s own timestamp, else 0)</source>
        <translation>Anfang des Clips (leer: die Zeitangabe des Links, sonst 0)</translation>
    </message>
    <message>
        <source>clip end (required)</source>
        <translation>Ende des Clips (erforderlich)</translation>
    </message>
    <message>
        <source>best (default), 2160, 1440, 1080, 720, 480 or 360; the form&apos;s
spellings such as 720p, 4k or &quot;Best available&quot; too</source>
        <translation>best (Standard), 2160, 1440, 1080, 720, 480 oder 360; auch die
Schreibweisen des Formulars wie 720p, 4k oder „Beste verfügbare“</translation>
    </message>
    <message>
        <source>output folder (default: the folder Tessaro! remembers, else
its default folder)</source>
        <translation>Zielordner (Standard: der Ordner, den sich Tessaro! merkt,
sonst sein Standardordner)</translation>
    </message>
    <message>
        <source>embed subtitles: comma-separated track codes such as en,de</source>
        <translation>Untertitel einbetten: durch Kommas getrennte Codes der Spuren,
z. B. en,de</translation>
    </message>
    <message>
        <source>also offer automatic and auto-translated tracks</source>
        <translation>auch automatische und automatisch übersetzte Spuren anbieten</translation>
    </message>
    <message>
        <source>print the video&apos;s subtitle tracks (label, code, kind) and exit</source>
        <translation>die Untertitelspuren des Videos ausgeben (Bezeichnung, Code, Art)
und beenden</translation>
    </message>
    <message>
        <source>print the video&apos;s title, its length and its chapters (start, end,
title; one a line) and exit</source>
        <translation>Titel, Länge und Kapitel des Videos ausgeben (Anfang, Ende, Titel;
eines pro Zeile) und beenden</translation>
    </message>
    <message>
        <source>clip the chapter of that name, or of that number (1 is the first),
instead of --start and --end</source>
        <translation>das Kapitel mit diesem Namen oder dieser Nummer (1 ist das erste)
schneiden, statt --start und --end</translation>
    </message>
    <message>
        <source>let yt-dlp read YouTube&apos;s cookies from this browser (firefox,
chrome, chromium, edge, brave, opera, vivaldi, safari), for
videos YouTube shows only to a signed-in viewer</source>
        <translation>yt-dlp die YouTube-Cookies aus diesem Browser lesen lassen (firefox,
chrome, chromium, edge, brave, opera, vivaldi, safari), für
Videos, die YouTube nur angemeldeten Zuschauern zeigt</translation>
    </message>
    <message>
        <source>the same from a cookies file in the Netscape format</source>
        <translation>dasselbe aus einer Cookie-Datei im Netscape-Format</translation>
    </message>
    <message>
        <source>print each tool of the tools folder (name, version, path) and exit;
exit status 1 when one is missing or not working. Where the tools
folder beside the program cannot be written, a per-user tools
folder is looked in first (said on standard error)</source>
        <translation>jedes Tool des Tools-Ordners ausgeben (Name, Version, Pfad) und
beenden; Exit-Status 1, wenn eines fehlt oder nicht funktioniert.
Kann in den Tools-Ordner neben dem Programm nicht geschrieben
werden, wird zuerst in einem Tools-Ordner des Benutzers gesucht
(in der Standardfehlerausgabe vermerkt)</translation>
    </message>
    <message>
        <source>download the missing tools that come as downloads (yt-dlp, Deno;
FFmpeg on Windows) from their official releases, check each
against its published SHA-256 and install it; exit status 0 when
every tool works afterwards</source>
        <translation>die fehlenden Tools, die als Download kommen (yt-dlp, Deno;
FFmpeg unter Windows), von ihren offiziellen Veröffentlichungen
herunterladen, jedes mit seiner veröffentlichten SHA-256-Prüfsumme
vergleichen und installieren; Exit-Status 0, wenn danach jedes
Tool funktioniert</translation>
    </message>
    <message>
        <source>update the tools folder&apos;s yt-dlp and exit; exit status 0 when it was
updated or is already current</source>
        <translation>das yt-dlp des Tools-Ordners aktualisieren und beenden; Exit-Status 0,
wenn es aktualisiert wurde oder bereits aktuell ist</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version anzeigen</translation>
    </message>
    <message>
        <source>Usage: tessaro-clip [options] URL</source>
        <extracomment>tessaro-clip, [options] and URL stay as they are: they are what is typed.</extracomment>
        <translation>Aufruf: tessaro-clip [options] URL</translation>
    </message>
    <message>
        <source>Cuts a section out of a YouTube video and saves it as an .mkv clip. Prints the saved clip&apos;s
full path; progress, warnings and errors go to standard error.</source>
        <translation>Schneidet einen Abschnitt aus einem YouTube-Video und speichert ihn als .mkv-Clip. Gibt
den vollständigen Pfad des gespeicherten Clips aus; Fortschritt, Warnungen und Fehler
erscheinen in der Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>TIME is seconds, mm:ss, hh:mm:ss, a time such as 1h2m3s, or a timestamped link to the
same video.</source>
        <extracomment>TIME is the value of --start and --end, named so in the options above.</extracomment>
        <translation>TIME ist eine Zahl von Sekunden, mm:ss, hh:mm:ss, eine Zeit wie 1h2m3s oder ein Link
mit Zeitangabe zum selben Video.</translation>
    </message>
    <message>
        <source>Exit status: 0 saved, 1 refused or failed, 2 usage error, 130 stopped.</source>
        <translation>Exit-Status: 0 gespeichert, 1 abgelehnt oder fehlgeschlagen, 2 falscher Aufruf, 130 angehalten.</translation>
    </message>
    <message>
        <source>Try &apos;tessaro-clip --help&apos; for more information.</source>
        <translation>Weitere Informationen erhalten Sie mit „tessaro-clip --help“.</translation>
    </message>
    <message>
        <source>error: %1</source>
        <extracomment>Begins a line of tessaro-clip&apos;s standard error; %1 is the message.</extracomment>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <extracomment>Begins a line of tessaro-clip&apos;s standard error; %1 is the message.</extracomment>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Give only one of %1.</source>
        <extracomment>%1 lists the options given (--tools, --get-tools).</extracomment>
        <translation>Geben Sie nur eine der Optionen %1 an.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;: %2 takes no URL.</source>
        <extracomment>%1 is the argument, %2 the option (--tools).</extracomment>
        <translation>Unerwartetes Argument „%1“: %2 nimmt keine URL an.</translation>
    </message>
    <message>
        <source>Missing the video URL.</source>
        <translation>Die URL des Videos fehlt.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;: give one video URL.</source>
        <translation>Unerwartetes Argument „%1“: Geben Sie eine einzige Video-URL an.</translation>
    </message>
    <message>
        <source>Give either --chapter or --start and --end, not both.</source>
        <translation>Geben Sie entweder --chapter oder --start und --end an, nicht beides.</translation>
    </message>
    <message>
        <source>Unknown quality &apos;%1&apos;: use best, 2160, 1440, 1080, 720, 480 or 360.</source>
        <extracomment>%1 is what was given; the values after &quot;use&quot; are what may be typed.</extracomment>
        <translation>Unbekannte Qualität „%1“: Verwenden Sie best, 2160, 1440, 1080, 720, 480 oder 360.</translation>
    </message>
    <message>
        <source>Give only one of --cookies-from-browser, --cookies.</source>
        <translation>Geben Sie nur eine der Optionen --cookies-from-browser, --cookies an.</translation>
    </message>
    <message>
        <source>Missing the browser of --cookies-from-browser.</source>
        <translation>Der Browser für --cookies-from-browser fehlt.</translation>
    </message>
    <message>
        <source>The cookies file &apos;%1&apos; does not exist.</source>
        <translation>Die Cookie-Datei „%1“ existiert nicht.</translation>
    </message>
</context>
<context>
    <name>CookieFileDialog</name>
    <message>
        <source>Cookies file</source>
        <translation>Cookie-Datei</translation>
    </message>
    <message>
        <source>Cookies files (*.txt)</source>
        <translation>Cookie-Dateien (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CookieMenu</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <extracomment>A browser that is not installed; %1 is its name.</extracomment>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <source>Cookies file…</source>
        <translation>Cookie-Datei…</translation>
    </message>
</context>
<context>
    <name>EmptyQueue</name>
    <message>
        <source>No clips queued.</source>
        <translation>Keine Clips in der Warteschlange.</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the tool or the step that failed (&quot;Download failed&quot;), %2 what went wrong.
----------
%1 is what failed (&quot;Cannot write file&quot;), %2 the file or folder.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <extracomment>%1 is what failed (&quot;Cannot write file&quot;), %2 the file or folder, %3 the system&apos;s reason (&quot;No space left on device&quot;).</extracomment>
        <translation>%1: %2 (%3)</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>FormatFailure: %1</source>
        <translation>Formatfehler: %1</translation>
    </message>
    <message>
        <source>Bad state: %1</source>
        <translation>Ungültiger Zustand: %1</translation>
    </message>
    <message>
        <source>ToolFailure: %1 (command: %2)</source>
        <extracomment>%1 is what went wrong, %2 the command line that ran (not translated).</extracomment>
        <translation>Toolfehler: %1 (Befehl: %2)</translation>
    </message>
    <message>
        <source>TimeoutException after %1: %2</source>
        <extracomment>%1 is how long the wait was (H:MM:SS.uuuuuu), %2 what did not answer in time.</extracomment>
        <translation>Zeitüberschreitung nach %1: %2</translation>
    </message>
    <message>
        <source>FileSystemFailure: %1</source>
        <translation>Dateisystemfehler: %1</translation>
    </message>
    <message>
        <source>%1, path = &apos;%2&apos;</source>
        <extracomment>%1 is the failure so far, %2 the file or folder.</extracomment>
        <translation>%1, Pfad = &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 (OS error: %2)</source>
        <extracomment>%1 is the failure so far, %2 the system&apos;s reason (&quot;No space left on device&quot;).</extracomment>
        <translation>%1 (Systemfehler: %2)</translation>
    </message>
    <message>
        <source>Invalid value</source>
        <translation>Ungültiger Wert</translation>
    </message>
    <message>
        <source>ArgumentFailure (%1): %2: %3</source>
        <extracomment>%1 names the value&apos;s role (not translated), %2 what is wrong with it, %3 the value.</extracomment>
        <translation>Argumentfehler (%1): %2: %3</translation>
    </message>
</context>
<context>
    <name>FileWork</name>
    <message>
        <source>Cannot write file</source>
        <translation>Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Processing was stopped.</source>
        <translation>Die Verarbeitung wurde angehalten.</translation>
    </message>
    <message>
        <source>Creation failed</source>
        <translation>Erstellen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Deletion failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Creation of temporary directory failed</source>
        <translation>Erstellen des temporären Ordners fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot close file</source>
        <translation>Datei kann nicht geschlossen werden</translation>
    </message>
    <message>
        <source>Cannot rename file</source>
        <translation>Datei kann nicht umbenannt werden</translation>
    </message>
</context>
<context>
    <name>FrameGrabber</name>
    <message>
        <source>Unable to find the video&apos;s stream.</source>
        <translation>Der Videostream wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>yt-dlp gave no stream address.</source>
        <translation>yt-dlp hat keine Streamadresse geliefert.</translation>
    </message>
    <message>
        <source>Unable to make a picture of this frame.</source>
        <translation>Von diesem Bild konnte keine Vorschau erstellt werden.</translation>
    </message>
    <message>
        <source>The video has no frame at this time.</source>
        <translation>Das Video hat an dieser Stelle kein Bild.</translation>
    </message>
</context>
<context>
    <name>FrameTile</name>
    <message>
        <source>Frame at %1 %2</source>
        <extracomment>The frame picture at a clip&apos;s start or end for screen readers: &quot;Start&quot; or &quot;End&quot;, then the time.</extracomment>
        <translation>Vorschaubild: %1 %2</translation>
    </message>
    <message>
        <source>Frame at %1</source>
        <extracomment>The frame picture at a clip&apos;s start or end for screen readers: &quot;Start&quot; or &quot;End&quot;.</extracomment>
        <translation>Vorschaubild: %1</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>Under a frame picture: &quot;Start&quot; or &quot;End&quot;, then the frame&apos;s time.</extracomment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>JobCard</name>
    <message>
        <source>%3, %1, %2</source>
        <extracomment>A clip&apos;s card for screen readers: %3 is the video&apos;s title, %1 its id, %2 the card&apos;s state.</extracomment>
        <translation>%3, %1, %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A clip&apos;s card for screen readers: the video&apos;s id and the card&apos;s state.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 · %2 → %3 · %4</source>
        <extracomment>A clip&apos;s video id, its start and end times and its length.</extracomment>
        <translation>%1 · %2 → %3 · %4</translation>
    </message>
    <message>
        <source>%1 → %2 · %3</source>
        <extracomment>A clip&apos;s start and end times and its length.</extracomment>
        <translation>%1 → %2 · %3</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Remove from queue</source>
        <translation>Aus der Warteschlange entfernen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Open clip</source>
        <translation>Clip öffnen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Copy output path</source>
        <translation>Ausgabepfad kopieren</translation>
    </message>
</context>
<context>
    <name>JobMessage</name>
    <message>
        <source>%1, open</source>
        <extracomment>A card&apos;s error or warning block for screen readers: its heading, shown open.</extracomment>
        <translation>%1, aufgeklappt</translation>
    </message>
    <message>
        <source>%1, closed</source>
        <extracomment>A card&apos;s error or warning block for screen readers: its heading, shown closed.</extracomment>
        <translation>%1, zugeklappt</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>System</source>
        <extracomment>The language entry that follows the operating system&apos;s language.</extracomment>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>OutputFolderField</name>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Choose an output folder</source>
        <translation>Wählen Sie einen Ausgabeordner aus</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
</context>
<context>
    <name>PreferenceStore</name>
    <message>
        <source>The stored preferences are not in a readable format.</source>
        <translation>Die gespeicherten Einstellungen sind nicht in einem lesbaren Format.</translation>
    </message>
    <message>
        <source>Access denied.</source>
        <translation>Zugriff verweigert.</translation>
    </message>
    <message>
        <source>Could not read the preference store.</source>
        <translation>Die gespeicherten Einstellungen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not write the preference store.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Keep working</source>
        <translation>Weiterarbeiten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>SettingWriter</name>
    <message>
        <source>The setting could not be remembered. %1</source>
        <extracomment>%1 is the reason the system gave.</extracomment>
        <translation>Die Einstellung konnte nicht gespeichert werden. %1</translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Use system theme</source>
        <translation>Systemdesign verwenden</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Use cookies from</source>
        <translation>Cookies verwenden aus</translation>
    </message>
    <message>
        <source>Use cookies from: %1</source>
        <extracomment>The settings menu&apos;s cookie entry; %1 is a browser&apos;s name or &quot;Cookies file&quot;.</extracomment>
        <translation>Cookies verwenden aus: %1</translation>
    </message>
    <message>
        <source>Notify when clips finish</source>
        <translation>Benachrichtigen, wenn Clips fertig sind</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Cache leeren</translation>
    </message>
    <message>
        <source>About Tessaro!</source>
        <translation>Über Tessaro!</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <extracomment>The settings menu&apos;s language entry; %1 is the language&apos;s own name, or &quot;System&quot;.</extracomment>
        <translation>Sprache: %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>SourceCache</name>
    <message>
        <source>The platform reports no per-user cache folder.</source>
        <translation>Das System nennt keinen Cacheordner für den Benutzer.</translation>
    </message>
    <message>
        <source>Cannot locate the application cache folder. Check platform cache availability and retry. %1</source>
        <extracomment>%1 is the reason.</extracomment>
        <translation>Der Cacheordner des Programms wurde nicht gefunden. Prüfen Sie, ob das System einen Cacheordner bereitstellt, und versuchen Sie es erneut. %1</translation>
    </message>
    <message>
        <source>Cannot lock the cache entry</source>
        <translation>Der Cacheeintrag kann nicht gesperrt werden</translation>
    </message>
    <message>
        <source>Directory listing failed</source>
        <translation>Auflisten des Ordners fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot read file attributes</source>
        <translation>Dateiattribute können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Deletion failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot set the modification time</source>
        <translation>Das Änderungsdatum kann nicht gesetzt werden</translation>
    </message>
    <message>
        <source>Creation failed</source>
        <translation>Erstellen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not prune the source cache. Check cache folder access and retry. %1</source>
        <extracomment>%1 is what failed (&quot;Deletion failed&quot;).</extracomment>
        <translation>Der Zwischenspeicher für Quellvideos konnte nicht aufgeräumt werden. Prüfen Sie den Zugriff auf den Cacheordner und versuchen Sie es erneut. %1</translation>
    </message>
    <message>
        <source>Could not clear the source cache. Check cache folder access and retry. %1</source>
        <extracomment>%1 is what failed (&quot;Deletion failed&quot;).</extracomment>
        <translation>Der Zwischenspeicher für Quellvideos konnte nicht geleert werden. Prüfen Sie den Zugriff auf den Cacheordner und versuchen Sie es erneut. %1</translation>
    </message>
</context>
<context>
    <name>SourceDownload</name>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not retain the source in cache; continuing with temporary media. %1</source>
        <extracomment>%1 is the failure.</extracomment>
        <translation>Das Quellvideo konnte nicht zwischengespeichert werden; es geht mit der temporären Kopie weiter. %1</translation>
    </message>
</context>
<context>
    <name>SourceProbe</name>
    <message>
        <source>Expected &quot;streams&quot; to be an array.</source>
        <extracomment>&quot;streams&quot; is a key of ffprobe&apos;s answer (not translated).</extracomment>
        <translation>„streams“ sollte eine Liste sein.</translation>
    </message>
    <message>
        <source>Source media has no usable duration.</source>
        <translation>Das Quellvideo hat keine brauchbare Dauer.</translation>
    </message>
    <message>
        <source>Expected a JSON object.</source>
        <translation>Ein JSON-Objekt wurde erwartet.</translation>
    </message>
    <message>
        <source>Source download is incomplete.</source>
        <translation>Der Download des Quellvideos ist unvollständig.</translation>
    </message>
    <message>
        <source>Source media is empty.</source>
        <translation>Das Quellvideo ist leer.</translation>
    </message>
    <message>
        <source>Unable to inspect source media</source>
        <translation>Das Quellvideo konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>Source media is damaged: %1</source>
        <extracomment>%1 is what ffprobe printed (not translated).</extracomment>
        <translation>Das Quellvideo ist beschädigt: %1</translation>
    </message>
    <message>
        <source>No usable source video and audio found. Choose a finished video with audio and an available format at the requested quality.</source>
        <translation>Kein brauchbares Bild und kein brauchbarer Ton im Quellvideo gefunden. Wählen Sie ein abgeschlossenes Video mit Ton, das in der gewünschten Qualität verfügbar ist.</translation>
    </message>
</context>
<context>
    <name>SubtitleCatalog</name>
    <message>
        <source>Unable to load subtitle choices. Retry this video.</source>
        <translation>Die verfügbaren Untertitel konnten nicht geladen werden. Versuchen Sie es mit diesem Video erneut.</translation>
    </message>
    <message>
        <source>yt-dlp failed</source>
        <translation>yt-dlp ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Subtitle loading was stopped.</source>
        <translation>Das Laden der Untertitel wurde angehalten.</translation>
    </message>
</context>
<context>
    <name>SubtitleCodes</name>
    <message>
        <source>No subtitle track has the code &quot;%1&quot;. Codes on offer: %2.</source>
        <extracomment>%1 is the code asked for, %2 lists the codes the video offers (en, de).</extracomment>
        <translation>Keine Untertitelspur hat den Code „%1“. Verfügbare Codes: %2.</translation>
    </message>
</context>
<context>
    <name>SubtitleMetadata</name>
    <message>
        <source>Invalid subtitle metadata. Retry this video.</source>
        <translation>Ungültige Untertitel-Metadaten. Versuchen Sie es mit diesem Video erneut.</translation>
    </message>
    <message>
        <source>Invalid subtitle catalog. Retry this video.</source>
        <translation>Ungültige Untertitelliste. Versuchen Sie es mit diesem Video erneut.</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>Datei kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>SubtitlePicker</name>
    <message>
        <source>Remove %1</source>
        <extracomment>Removes a chosen subtitle language, named by %1.</extracomment>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Subtitle languages</source>
        <translation>Untertitelsprachen</translation>
    </message>
    <message>
        <source>Search by language or code</source>
        <translation>Nach Sprache oder Code suchen</translation>
    </message>
    <message>
        <source>Retry languages</source>
        <translation>Sprachen erneut laden</translation>
    </message>
    <message>
        <source>YouTube may rate-limit many languages. Subtitle requests are paced 5 seconds apart.</source>
        <translation>Bei vielen Sprachen kann YouTube die Anfragen begrenzen. Untertitel werden im Abstand von 5 Sekunden angefragt.</translation>
    </message>
    <message>
        <source>No matching unselected languages.</source>
        <translation>Keine passenden, noch nicht ausgewählten Sprachen.</translation>
    </message>
</context>
<context>
    <name>SubtitleTrack</name>
    <message>
        <source>%1 (automatic)</source>
        <extracomment>A subtitle track YouTube made from the speech; %1 is its language.</extracomment>
        <translation>%1 (automatisch)</translation>
    </message>
    <message>
        <source>%1 (auto translated)</source>
        <extracomment>A subtitle track YouTube translated by machine; %1 is its language.</extracomment>
        <translation>%1 (automatisch übersetzt)</translation>
    </message>
</context>
<context>
    <name>TimeText</name>
    <message>
        <source>%1 must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s.</source>
        <extracomment>%1 names the time that was given (&quot;Start&quot;, &quot;End&quot;, &quot;URL timestamp&quot;). The forms mm:ss, hh:mm:ss and 1h2m3s are what the user types and stay as they are.</extracomment>
        <translation>„%1“ muss in Sekunden, als mm:ss, als hh:mm:ss oder als Zeit wie 1h2m3s angegeben werden.</translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>The clip&apos;s start time field, named in form errors.</extracomment>
        <translation>Start</translation>
    </message>
    <message>
        <source>End</source>
        <extracomment>The clip&apos;s end time field, named in form errors.</extracomment>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>ToolCommands</name>
    <message>
        <source>Not in place or not working: %1; run tessaro-clip --get-tools again, or see tessaro-clip --tools.</source>
        <extracomment>%1 lists the tools (yt-dlp, deno).</extracomment>
        <translation>Nicht vorhanden oder funktioniert nicht: %1. Führen Sie tessaro-clip --get-tools erneut aus, oder sehen Sie mit tessaro-clip --tools nach.</translation>
    </message>
    <message>
        <source>FFmpeg is missing or not working: install ffmpeg with your package manager.</source>
        <translation>FFmpeg fehlt oder funktioniert nicht: Installieren Sie ffmpeg mit Ihrer Paketverwaltung.</translation>
    </message>
    <message>
        <source>Tools are looked for in %1, then in %2.</source>
        <extracomment>%1 and %2 are folders.</extracomment>
        <translation>Tools werden zuerst in %1 gesucht, dann in %2.</translation>
    </message>
    <message>
        <source>Downloading %1… %2%</source>
        <extracomment>%1 names the tool (yt-dlp), %2 the percentage done.</extracomment>
        <translation>%1 wird heruntergeladen… %2 %</translation>
    </message>
    <message>
        <source>Downloading %1…</source>
        <translation>%1 wird heruntergeladen…</translation>
    </message>
    <message>
        <source>Every tool is in place and working.</source>
        <translation>Alle Tools sind vorhanden und funktionieren.</translation>
    </message>
</context>
<context>
    <name>ToolFetcher</name>
    <message>
        <source>Getting the tools was cancelled.</source>
        <translation>Das Herunterladen der Tools wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1 could not be saved: make sure this tools folder can be written to</source>
        <extracomment>%1 names the tool (&quot;yt-dlp&quot;); the folder follows after a colon.</extracomment>
        <translation>%1 konnte nicht gespeichert werden: Stellen Sie sicher, dass in diesen Tools-Ordner geschrieben werden kann</translation>
    </message>
    <message>
        <source>Cannot set permissions</source>
        <translation>Berechtigungen können nicht gesetzt werden</translation>
    </message>
    <message>
        <source>%1 was not installed: the downloaded archive cannot be read; try again later.</source>
        <extracomment>%1 names the tool (&quot;Deno&quot;).</extracomment>
        <translation>%1 wurde nicht installiert: Das heruntergeladene Archiv kann nicht gelesen werden. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>%1 was not installed: the downloaded archive has no %2 in it; try again later.</source>
        <extracomment>%1 names the download (&quot;FFmpeg&quot;), %2 the program it should hold (&quot;ffprobe&quot;).</extracomment>
        <translation>%1 wurde nicht installiert: Das heruntergeladene Archiv enthält kein %2. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: the transfer was cut short; check the internet connection, then try again.</source>
        <translation>%1 konnte nicht heruntergeladen werden: Die Übertragung wurde abgebrochen. Prüfen Sie die Internetverbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: the server answered with HTTP error %2; try again later.</source>
        <extracomment>%2 is the HTTP status code (404).</extracomment>
        <translation>%1 konnte nicht heruntergeladen werden: Der Server hat mit dem HTTP-Fehler %2 geantwortet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>No network: %1 could not be downloaded; check the internet connection, then try again.</source>
        <translation>Kein Netzwerk: %1 konnte nicht heruntergeladen werden. Prüfen Sie die Internetverbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: the server refused the connection; try again later.</source>
        <translation>%1 konnte nicht heruntergeladen werden: Der Server hat die Verbindung abgelehnt. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: the transfer stalled; check the internet connection, then try again.</source>
        <translation>%1 konnte nicht heruntergeladen werden: Die Übertragung ist ins Stocken geraten. Prüfen Sie die Internetverbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: the server sent it on to an address that is not secure; try again later.</source>
        <translation>%1 konnte nicht heruntergeladen werden: Der Server hat auf eine unsichere Adresse weitergeleitet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>%1 could not be downloaded: %2; try again later.</source>
        <extracomment>%2 is the network&apos;s own error (from Qt).</extracomment>
        <translation>%1 konnte nicht heruntergeladen werden: %2. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The tools are already being fetched.</source>
        <translation>Die Tools werden bereits heruntergeladen.</translation>
    </message>
    <message>
        <source>%1 was not installed: its published checksums do not list it; try again later.</source>
        <translation>%1 wurde nicht installiert: Die veröffentlichten Prüfsummen führen die Datei nicht auf. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 was not installed: the download does not match its published checksum; try again later.</source>
        <translation>%1 wurde nicht installiert: Der Download stimmt nicht mit der veröffentlichten Prüfsumme überein. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Rename failed</source>
        <translation>Umbenennen fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 was not installed: the downloaded %2 does not run on this computer; try again later.</source>
        <extracomment>%1 names the download (&quot;FFmpeg&quot;), %2 the program in it (&quot;ffprobe&quot;).</extracomment>
        <translation>%1 wurde nicht installiert: Das heruntergeladene %2 läuft auf diesem Computer nicht. Versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>ToolInventory</name>
    <message>
        <source>not found in the tools folder</source>
        <extracomment>What is wrong with a tool, shown after its name (&quot;yt-dlp: not found in the tools folder&quot;).</extracomment>
        <translation>nicht im Tools-Ordner gefunden</translation>
    </message>
    <message numerus="yes">
        <source>no answer within %n seconds</source>
        <translation>
            <numerusform>keine Antwort innerhalb von %n Sekunde</numerusform>
            <numerusform>keine Antwort innerhalb von %n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>kann nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>exited with code %1</source>
        <translation>mit Code %1 beendet</translation>
    </message>
    <message>
        <source>exited with code %1: %2</source>
        <extracomment>%1 is the exit code, %2 what the tool printed (not translated).</extracomment>
        <translation>mit Code %1 beendet: %2</translation>
    </message>
    <message>
        <source>printed no version</source>
        <translation>hat keine Version ausgegeben</translation>
    </message>
</context>
<context>
    <name>ToolProcess</name>
    <message>
        <source>Process exited with code %1.</source>
        <translation>Der Prozess wurde mit Code %1 beendet.</translation>
    </message>
    <message>
        <source>A tool is already running.</source>
        <translation>Es läuft bereits ein Tool.</translation>
    </message>
    <message>
        <source>Process failed to start: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Der Prozess konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>%1 did not respond in time.</source>
        <extracomment>%1 is the tool&apos;s path.</extracomment>
        <translation>%1 hat nicht rechtzeitig geantwortet.</translation>
    </message>
</context>
<context>
    <name>ToolVersion</name>
    <message numerus="yes">
        <source>%1, %n days old</source>
        <extracomment>%1 is yt-dlp&apos;s version; %n how many days ago it was released.</extracomment>
        <translation>
            <numerusform>%1, %n Tag alt</numerusform>
            <numerusform>%1, %n Tage alt</numerusform>
        </translation>
    </message>
    <message>
        <source>missing</source>
        <extracomment>A tool&apos;s state in the list of tools.</extracomment>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>not working: %1</source>
        <extracomment>A tool&apos;s state in the list of tools; %1 is what is wrong (&quot;exited with code 1&quot;).</extracomment>
        <translation>funktioniert nicht: %1</translation>
    </message>
    <message numerus="yes">
        <source>The yt-dlp in the tools folder is %n days old (version %1), and the video service often stops working with old releases. Update it with &quot;Update yt-dlp&quot; under &quot;About Tessaro!&quot; in the settings menu, or run tessaro-clip --update-yt-dlp.</source>
        <extracomment>%n is yt-dlp&apos;s age in days, %1 its version. &quot;Update yt-dlp&quot; and &quot;About Tessaro!&quot; name a button and a menu entry of the program; tessaro-clip --update-yt-dlp is a command.</extracomment>
        <translation>
            <numerusform>Das yt-dlp im Tools-Ordner ist %n Tag alt (Version %1), und mit alten Versionen funktioniert der Videodienst oft nicht mehr. Aktualisieren Sie es mit „yt-dlp aktualisieren“ unter „Über Tessaro!“ im Einstellungsmenü, oder führen Sie tessaro-clip --update-yt-dlp aus.</numerusform>
            <numerusform>Das yt-dlp im Tools-Ordner ist %n Tage alt (Version %1), und mit alten Versionen funktioniert der Videodienst oft nicht mehr. Aktualisieren Sie es mit „yt-dlp aktualisieren“ unter „Über Tessaro!“ im Einstellungsmenü, oder führen Sie tessaro-clip --update-yt-dlp aus.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ToolsRow</name>
    <message>
        <source>Get tools</source>
        <translation>Tools herunterladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>ToolsSection</name>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A tool for screen readers: its name and its state (a version, &quot;missing&quot;, …).</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>Download the newest yt-dlp into the tools folder</source>
        <translation>Die neueste Version von yt-dlp in den Tools-Ordner herunterladen</translation>
    </message>
</context>
<context>
    <name>VideoFacts</name>
    <message>
        <source>%1  %2–%3</source>
        <extracomment>A chapter in a list: its title, then its start and end times.</extracomment>
        <translation>%1  %2–%3</translation>
    </message>
    <message>
        <source>The video has no chapters.</source>
        <translation>Das Video hat keine Kapitel.</translation>
    </message>
    <message>
        <source>Chapters %1 are all named “%2”: give the chapter&apos;s number.</source>
        <extracomment>%1 lists the chapters&apos; numbers (&quot;2, 3&quot;); %2 is the title they share.</extracomment>
        <translation>Die Kapitel %1 heißen alle „%2“: Geben Sie die Nummer des Kapitels an.</translation>
    </message>
    <message>
        <source>The video has no chapter “%1”: give a title or a number from 1 to %2.</source>
        <extracomment>%1 is what the user asked for; %2 is the number of the last chapter.</extracomment>
        <translation>Das Video hat kein Kapitel „%1“: Geben Sie einen Titel oder eine Nummer von 1 bis %2 an.</translation>
    </message>
    <message>
        <source>End time exceeds the video duration (%1).</source>
        <extracomment>%1 is the video&apos;s length, such as 1:02:03.</extracomment>
        <translation>Die Endzeit liegt nach dem Ende des Videos (%1).</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
</context>
<context>
    <name>VideoFactsLine</name>
    <message>
        <source>%2 · %1</source>
        <extracomment>%2 is the video&apos;s title, %1 its length.</extracomment>
        <translation>%2 · %1</translation>
    </message>
    <message>
        <source>Loading the video&apos;s details…</source>
        <translation>Die Angaben zum Video werden geladen…</translation>
    </message>
</context>
<context>
    <name>VideoQuality</name>
    <message>
        <source>Best available</source>
        <extracomment>The video quality choice that takes the best the video offers.</extracomment>
        <translation>Beste verfügbare</translation>
    </message>
</context>
<context>
    <name>WorkFolders</name>
    <message>
        <source>Creation of temporary directory failed</source>
        <translation>Erstellen des temporären Ordners fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>YouTubeLink</name>
    <message>
        <source>Enter a valid YouTube video URL.</source>
        <translation>Geben Sie einen gültigen Link zu einem YouTube-Video ein.</translation>
    </message>
    <message>
        <source>URL timestamp</source>
        <extracomment>The time a link carries (its t= part), named in form errors.</extracomment>
        <translation>Zeitangabe im Link</translation>
    </message>
    <message>
        <source>Use a YouTube watch, %1, shorts, live, or embed video URL.</source>
        <extracomment>%1 is the short link&apos;s domain (youtu.be); watch, shorts, live and embed are kinds of YouTube links.</extracomment>
        <translation>Verwenden Sie einen YouTube-Link der Form „watch“, „%1“, „shorts“, „live“ oder „embed“.</translation>
    </message>
</context>
<context>
    <name>YtDlp</name>
    <message>
        <source>Cannot read the cookies file</source>
        <translation>Die Cookie-Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot use the cookies file</source>
        <translation>Die Cookie-Datei kann nicht verwendet werden</translation>
    </message>
</context>
<context>
    <name>YtDlpTrouble</name>
    <message>
        <source>YouTube wants a signed-in viewer: choose your browser under &quot;Use cookies from&quot; (you must be signed in to YouTube there), then retry.</source>
        <translation>YouTube verlangt eine Anmeldung: Wählen Sie Ihren Browser unter „Cookies verwenden von“ aus (dort müssen Sie bei YouTube angemeldet sein), und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The video is age-restricted: use cookies from a browser where you are signed in.</source>
        <translation>Das Video hat eine Altersbeschränkung: Verwenden Sie die Cookies eines Browsers, in dem Sie angemeldet sind.</translation>
    </message>
    <message>
        <source>Only some viewers may watch this video; cookies of an account that can watch it may help.</source>
        <translation>Nur bestimmte Zuschauer dürfen dieses Video ansehen; die Cookies eines Kontos mit Zugriff darauf können helfen.</translation>
    </message>
    <message>
        <source>The video is blocked in your country.</source>
        <translation>Das Video ist in Ihrem Land gesperrt.</translation>
    </message>
    <message>
        <source>The video is no longer on YouTube.</source>
        <translation>Das Video ist nicht mehr auf YouTube.</translation>
    </message>
    <message>
        <source>YouTube is limiting requests from your connection; wait a few minutes, then retry.</source>
        <translation>YouTube begrenzt die Anfragen Ihrer Verbindung. Warten Sie einige Minuten, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The script runtime is missing: use Get tools.</source>
        <translation>Die Skriptumgebung fehlt: Verwenden Sie „Tools herunterladen“.</translation>
    </message>
    <message>
        <source>yt-dlp may be out of date: update it (about dialog).</source>
        <translation>yt-dlp ist möglicherweise veraltet: Aktualisieren Sie es (Dialog „Über Tessaro!“).</translation>
    </message>
    <message>
        <source>YouTube has limited this connection&apos;s session for up to an hour: retry this clip later (it is not retried by itself).</source>
        <translation>YouTube hat die Sitzung dieser Verbindung für bis zu eine Stunde begrenzt: Versuchen Sie diesen Clip später erneut (er wird nicht von selbst wiederholt).</translation>
    </message>
    <message>
        <source>The video has not begun yet (a premiere or a live event): retry once it has been shown.</source>
        <translation>Das Video hat noch nicht begonnen (eine Premiere oder ein Live-Ereignis): Versuchen Sie es erneut, sobald es gezeigt wurde.</translation>
    </message>
    <message>
        <source>YouTube wants a captcha solved: play the video in your browser, choose that browser under &quot;Use cookies from&quot;, then retry.</source>
        <translation>YouTube verlangt die Lösung eines Captchas: Spielen Sie das Video in Ihrem Browser ab, wählen Sie diesen Browser unter „Cookies verwenden aus“, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The browser&apos;s cookies could not be read (Chrome and Edge on Windows lock and encrypt them): choose Firefox or a cookies file under &quot;Use cookies from&quot;.</source>
        <translation>Die Cookies des Browsers konnten nicht gelesen werden (Chrome und Edge sperren und verschlüsseln sie unter Windows): Wählen Sie unter „Cookies verwenden aus“ Firefox oder eine Cookie-Datei.</translation>
    </message>
    <message>
        <source>%1 has no profile on this computer: choose another browser or a cookies file under &quot;Use cookies from&quot;.</source>
        <extracomment>%1 is a browser&apos;s name (&quot;Firefox&quot;).</extracomment>
        <translation>%1 hat auf diesem Computer kein Profil: Wählen Sie unter „Cookies verwenden aus“ einen anderen Browser oder eine Cookie-Datei.</translation>
    </message>
    <message>
        <source>The browser has no profile on this computer: choose another browser or a cookies file under &quot;Use cookies from&quot;.</source>
        <translation>Der Browser hat auf diesem Computer kein Profil: Wählen Sie unter „Cookies verwenden aus“ einen anderen Browser oder eine Cookie-Datei.</translation>
    </message>
    <message>
        <source>The cookies file cannot be used: export it again as a Netscape-format cookies.txt (not JSON) and choose it under &quot;Use cookies from&quot;.</source>
        <translation>Die Cookie-Datei kann nicht verwendet werden: Exportieren Sie sie erneut als cookies.txt im Netscape-Format (nicht JSON), und wählen Sie sie unter „Cookies verwenden aus“.</translation>
    </message>
    <message>
        <source>There is no connection to YouTube: check the internet connection, then retry.</source>
        <translation>Keine Verbindung zu YouTube: Prüfen Sie die Internetverbindung, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>yt-dlp could not solve YouTube&apos;s challenge: update it (about dialog).</source>
        <translation>yt-dlp konnte die Prüfaufgabe von YouTube nicht lösen: Aktualisieren Sie es (Dialog „Über Tessaro!“).</translation>
    </message>
</context>
<context>
    <name>YtDlpUpdater</name>
    <message>
        <source>yt-dlp was updated from %1 to %2.</source>
        <extracomment>%1 and %2 are versions.</extracomment>
        <translation>yt-dlp wurde von %1 auf %2 aktualisiert.</translation>
    </message>
    <message>
        <source>yt-dlp is already current (%1).</source>
        <extracomment>%1 is the version.</extracomment>
        <translation>yt-dlp ist bereits aktuell (%1).</translation>
    </message>
    <message>
        <source>yt-dlp could not be updated: there is no permission to write to the tools folder %1.</source>
        <extracomment>%1 is the folder.</extracomment>
        <translation>yt-dlp konnte nicht aktualisiert werden: Es fehlt die Berechtigung, in den Tools-Ordner %1 zu schreiben.</translation>
    </message>
    <message>
        <source>yt-dlp could not be updated here: this copy was installed by a package manager. Update it with that package manager.</source>
        <translation>yt-dlp kann hier nicht aktualisiert werden: Diese Kopie wurde von einer Paketverwaltung installiert. Aktualisieren Sie es mit dieser Paketverwaltung.</translation>
    </message>
    <message>
        <source>yt-dlp could not be updated: the update server could not be reached. Check the internet connection, then try again.</source>
        <translation>yt-dlp konnte nicht aktualisiert werden: Der Updateserver ist nicht erreichbar. Prüfen Sie die Internetverbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>yt-dlp could not be updated: it is missing from the tools folder %1.</source>
        <extracomment>%1 is the folder.</extracomment>
        <translation>yt-dlp konnte nicht aktualisiert werden: Es fehlt im Tools-Ordner %1.</translation>
    </message>
    <message>
        <source>yt-dlp could not be updated: %1</source>
        <extracomment>%1 is the reason: a sentence of this program, or yt-dlp&apos;s own error line.</extracomment>
        <translation>yt-dlp konnte nicht aktualisiert werden: %1</translation>
    </message>
    <message>
        <source>Could not copy yt-dlp into the user&apos;s tools folder.</source>
        <translation>yt-dlp konnte nicht in den Tools-Ordner des Benutzers kopiert werden.</translation>
    </message>
    <message>
        <source>Rename failed.</source>
        <translation>Umbenennen fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Checking the installed yt-dlp…</source>
        <translation>Installiertes yt-dlp wird geprüft…</translation>
    </message>
    <message>
        <source>the installed copy is not working (%1).</source>
        <extracomment>Said after &quot;yt-dlp could not be updated:&quot;; %1 is what is wrong with the copy.</extracomment>
        <translation>Die installierte Kopie funktioniert nicht (%1).</translation>
    </message>
    <message>
        <source>Looking for a newer yt-dlp…</source>
        <translation>Nach einer neueren Version von yt-dlp wird gesucht…</translation>
    </message>
    <message>
        <source>Downloading yt-dlp %1…</source>
        <extracomment>%1 is the version.</extracomment>
        <translation>yt-dlp %1 wird heruntergeladen…</translation>
    </message>
    <message>
        <source>yt-dlp exited with code %1.</source>
        <extracomment>Said after &quot;yt-dlp could not be updated:&quot;.</extracomment>
        <translation>yt-dlp wurde mit Code %1 beendet.</translation>
    </message>
    <message>
        <source>Checking the new yt-dlp…</source>
        <translation>Neues yt-dlp wird geprüft…</translation>
    </message>
    <message>
        <source>the new copy is not working (%1).</source>
        <extracomment>Said after &quot;yt-dlp could not be updated:&quot;; %1 is what is wrong with the copy.</extracomment>
        <translation>Die neue Kopie funktioniert nicht (%1).</translation>
    </message>
</context>
<context>
    <name>tessaro::CacheMaintenance</name>
    <message>
        <source>Could not clear temporary sources. Check temporary-folder permissions and free disk space, then retry Clear cache in Settings. %1</source>
        <extracomment>%1 is the reason the system gave.</extracomment>
        <translation>Die temporären Quellen konnten nicht gelöscht werden. Prüfen Sie die Berechtigungen des temporären Ordners und den freien Speicherplatz, und leeren Sie dann den Cache in den Einstellungen erneut. %1</translation>
    </message>
    <message>
        <source>Could not clean up temporary sources. Check temporary-folder permissions and free disk space, then retry Clear cache in Settings. %1</source>
        <translation>Die temporären Quellen konnten nicht bereinigt werden. Prüfen Sie die Berechtigungen des temporären Ordners und den freien Speicherplatz, und leeren Sie dann den Cache in den Einstellungen erneut. %1</translation>
    </message>
</context>
<context>
    <name>tessaro::ClipCommand</name>
    <message>
        <source>The subtitle tracks could not be written to standard output: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Die Untertitelspuren konnten nicht in die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>The video&apos;s details could not be written to standard output: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Die Angaben zum Video konnten nicht in die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>No subtitle track is chosen: give their codes to --subs (see --list-subs), or leave out --subs.</source>
        <translation>Keine Untertitelspur ausgewählt: Geben Sie ihre Codes bei --subs an (siehe --list-subs), oder lassen Sie --subs weg.</translation>
    </message>
    <message>
        <source>Could not load subtitle languages. Retry, or leave out --subs to clip without subtitles. %1</source>
        <extracomment>%1 is why they could not be loaded.</extracomment>
        <translation>Die Untertitelsprachen konnten nicht geladen werden. Versuchen Sie es erneut, oder lassen Sie --subs weg, um ohne Untertitel zu schneiden. %1</translation>
    </message>
    <message>
        <source>Could not load subtitle languages. Retry later. %1</source>
        <extracomment>%1 is why they could not be loaded.</extracomment>
        <translation>Die Untertitelsprachen konnten nicht geladen werden. Versuchen Sie es später erneut. %1</translation>
    </message>
    <message>
        <source>The clip was saved as %1, but its path could not be written to standard output: %2</source>
        <extracomment>%1 is the clip&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Der Clip wurde als %1 gespeichert, aber sein Pfad konnte nicht in die Standardausgabe geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>tessaro::ClipJobListModel</name>
    <message>
        <source>Subtitles not requested</source>
        <translation>Keine Untertitel angefordert</translation>
    </message>
    <message>
        <source>No subtitle tracks requested; no captions were available.</source>
        <translation>Keine Untertitelspuren angefordert; es waren keine Untertitel verfügbar.</translation>
    </message>
    <message>
        <source>Subtitle tracks: %1. Missing tracks warn without failing the clip.</source>
        <extracomment>%1 lists the subtitle languages, separated by commas.</extracomment>
        <translation>Untertitelspuren: %1. Fehlende Spuren führen zu einer Warnung, nicht zum Abbruch des Clips.</translation>
    </message>
</context>
<context>
    <name>tessaro::ClipOpener</name>
    <message>
        <source>The clip is no longer at %1.</source>
        <extracomment>%1 is the clip&apos;s path.</extracomment>
        <translation>Der Clip befindet sich nicht mehr unter %1.</translation>
    </message>
    <message>
        <source>Could not open %1: no program is set to play it.</source>
        <extracomment>%1 is the clip&apos;s path.</extracomment>
        <translation>%1 konnte nicht geöffnet werden: Es ist kein Programm zum Abspielen festgelegt.</translation>
    </message>
</context>
<context>
    <name>tessaro::ClipWorkspaceViewModel</name>
    <message>
        <source>Duration %1</source>
        <extracomment>Under the time fields: the clip&apos;s length in the fields&apos; own form, e.g. &quot;Duration 01:30&quot;.</extracomment>
        <translation>Dauer %1</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Create clip</source>
        <translation>Clip erstellen</translation>
    </message>
    <message>
        <source>The source changed. Review subtitle languages and submit again.</source>
        <translation>Die Quelle hat sich geändert. Prüfen Sie die Untertitelsprachen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Load subtitle languages or turn Download subs off.</source>
        <translation>Laden Sie die Untertitelsprachen, oder schalten Sie das Herunterladen von Untertiteln aus.</translation>
    </message>
    <message>
        <source>Select subtitle languages or turn Download subs off.</source>
        <translation>Wählen Sie Untertitelsprachen aus, oder schalten Sie das Herunterladen von Untertiteln aus.</translation>
    </message>
    <message>
        <source>Could not open the folder chooser. Make sure your desktop file chooser is available, then try again. %1</source>
        <extracomment>%1 is the reason the system gave.</extracomment>
        <translation>Die Ordnerauswahl konnte nicht geöffnet werden. Stellen Sie sicher, dass die Dateiauswahl Ihres Desktops verfügbar ist, und versuchen Sie es dann erneut. %1</translation>
    </message>
    <message>
        <source>No folder chooser is available.</source>
        <translation>Es ist keine Ordnerauswahl verfügbar.</translation>
    </message>
    <message>
        <source>Save clips here</source>
        <extracomment>The folder chooser&apos;s confirm button.</extracomment>
        <translation>Clips hier speichern</translation>
    </message>
</context>
<context>
    <name>tessaro::DesktopPresence</name>
    <message>
        <source>Clip saved: %1</source>
        <extracomment>A notification&apos;s heading; %1 is the video&apos;s title.</extracomment>
        <translation>Clip gespeichert: %1</translation>
    </message>
    <message>
        <source>Clip failed: %1</source>
        <extracomment>A notification&apos;s heading; %1 is the video&apos;s title.</extracomment>
        <translation>Clip fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>tessaro::FramePreviews</name>
    <message>
        <source>Processing was stopped.</source>
        <translation>Die Verarbeitung wurde angehalten.</translation>
    </message>
</context>
<context>
    <name>tessaro::FreedesktopShell</name>
    <message>
        <source>Show Tessaro!</source>
        <translation>Tessaro! anzeigen</translation>
    </message>
</context>
<context>
    <name>tessaro::JobQueue</name>
    <message>
        <source>YouTube is limiting requests from your connection; trying again in a minute.</source>
        <translation>YouTube begrenzt die Anfragen Ihrer Verbindung; neuer Versuch in einer Minute.</translation>
    </message>
</context>
<context>
    <name>tessaro::OutputFolder</name>
    <message>
        <source>Could not restore the output folder. Choose or type a folder to save it again. %1</source>
        <extracomment>%1 is the reason.</extracomment>
        <translation>Der Ausgabeordner konnte nicht wiederhergestellt werden. Wählen Sie einen Ordner aus oder geben Sie einen ein, um ihn erneut zu speichern. %1</translation>
    </message>
    <message>
        <source>Could not remember the output folder. Your current folder is still usable. Check available disk space and app configuration permissions, then retry saving. %1</source>
        <extracomment>%1 is the reason.</extracomment>
        <translation>Der Ausgabeordner konnte nicht gespeichert werden. Ihr aktueller Ordner kann weiterhin verwendet werden. Prüfen Sie den freien Speicherplatz und die Berechtigungen für die Konfiguration der App, und wiederholen Sie dann das Speichern. %1</translation>
    </message>
</context>
<context>
    <name>tessaro::PathCopier</name>
    <message>
        <source>Could not copy path: %1</source>
        <extracomment>%1 is the reason the system gave.</extracomment>
        <translation>Der Pfad konnte nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>Output path copied</source>
        <translation>Ausgabepfad kopiert</translation>
    </message>
</context>
<context>
    <name>tessaro::SubtitleChoices</name>
    <message>
        <source>Could not load subtitle languages. Retry or turn Download subs off. %1</source>
        <extracomment>%1 is the reason.</extracomment>
        <translation>Die Untertitelsprachen konnten nicht geladen werden. Versuchen Sie es erneut, oder schalten Sie das Herunterladen von Untertiteln aus. %1</translation>
    </message>
</context>
<context>
    <name>tessaro::SubtitlePickerViewModel</name>
    <message>
        <source>No subtitles available. You can still create this clip.</source>
        <translation>Keine Untertitel verfügbar. Sie können diesen Clip trotzdem erstellen.</translation>
    </message>
    <message>
        <source>Enter a valid YouTube URL, then focus here to load languages.</source>
        <translation>Geben Sie eine gültige YouTube-URL ein und wechseln Sie dann hierher, um die Sprachen zu laden.</translation>
    </message>
</context>
<context>
    <name>tessaro::ToolListModel</name>
    <message>
        <source>checking…</source>
        <translation>wird geprüft…</translation>
    </message>
</context>
<context>
    <name>tessaro::ToolSetup</name>
    <message>
        <source>FFmpeg is missing or not working, so clips cannot be made yet: install ffmpeg with your package manager.</source>
        <translation>FFmpeg fehlt oder funktioniert nicht, daher können noch keine Clips erstellt werden: Installieren Sie ffmpeg mit Ihrer Paketverwaltung.</translation>
    </message>
    <message numerus="yes">
        <source>%1 are missing or not working, so clips cannot be made yet.</source>
        <extracomment>%1 names the tools, e.g. &quot;yt-dlp and Deno&quot;; %n is how many there are.</extracomment>
        <translation>
            <numerusform>%1 fehlt oder funktioniert nicht, daher können noch keine Clips erstellt werden.</numerusform>
            <numerusform>%1 fehlen oder funktionieren nicht, daher können noch keine Clips erstellt werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 are missing or not working, so clips cannot be made yet. FFmpeg is missing too: install ffmpeg with your package manager.</source>
        <extracomment>%1 names the tools, e.g. &quot;yt-dlp and Deno&quot;; %n is how many there are.</extracomment>
        <translation>
            <numerusform>%1 fehlt oder funktioniert nicht, daher können noch keine Clips erstellt werden. Auch FFmpeg fehlt: Installieren Sie ffmpeg mit Ihrer Paketverwaltung.</numerusform>
            <numerusform>%1 fehlen oder funktionieren nicht, daher können noch keine Clips erstellt werden. Auch FFmpeg fehlt: Installieren Sie ffmpeg mit Ihrer Paketverwaltung.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>How much of a download has arrived: &quot;3.1 MB of 12.4 MB&quot;.</extracomment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Waiting for the running clip or subtitle listing to finish…</source>
        <translation>Warten, bis der laufende Clip oder die Untertitelabfrage fertig ist…</translation>
    </message>
    <message>
        <source>Downloading %1… %2</source>
        <extracomment>%1 is a tool&apos;s name, %2 how much of it has arrived (&quot;3.1 MB of 12.4 MB&quot;).</extracomment>
        <translation>%1 wird heruntergeladen… %2</translation>
    </message>
</context>
<context>
    <name>tessaro::ToolUpdates</name>
    <message>
        <source>Starting the update…</source>
        <translation>Die Aktualisierung wird gestartet…</translation>
    </message>
    <message>
        <source>Waiting for the running clip to finish…</source>
        <translation>Warten, bis der laufende Clip fertig ist…</translation>
    </message>
    <message>
        <source>Waiting for the subtitle listing to finish…</source>
        <translation>Warten, bis die Untertitelabfrage fertig ist…</translation>
    </message>
    <message>
        <source>the update stopped unexpectedly.</source>
        <extracomment>Why an update of yt-dlp failed; follows the failure&apos;s first words.</extracomment>
        <translation>die Aktualisierung wurde unerwartet abgebrochen.</translation>
    </message>
</context>
<context>
    <name>tessaro::VideoDetails</name>
    <message>
        <source>Processing was stopped.</source>
        <translation>Die Verarbeitung wurde angehalten.</translation>
    </message>
    <message>
        <source>Could not load the video&apos;s details. %1</source>
        <extracomment>%1 is the reason.</extracomment>
        <translation>Die Angaben zum Video konnten nicht geladen werden. %1</translation>
    </message>
</context>
</TS>
