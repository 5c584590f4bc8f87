<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ClipCheck</name>
    <message numerus="yes">
        <source>The clip has %n WebVTT subtitle tracks instead of none.</source>
        <translation>
            <numerusform>The clip has %n WebVTT subtitle track instead of none.</numerusform>
            <numerusform>The clip has %n WebVTT subtitle tracks instead of none.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n WebVTT subtitle tracks instead of %1.</source>
        <extracomment>%1 is the number of tracks the clip should have.</extracomment>
        <translation>
            <numerusform>The clip has %n WebVTT subtitle track instead of %1.</numerusform>
            <numerusform>The clip has %n WebVTT subtitle tracks instead of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n video streams instead of one.</source>
        <translation>
            <numerusform>The clip has %n video stream instead of one.</numerusform>
            <numerusform>The clip has %n video streams instead of one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n sound streams instead of one.</source>
        <translation>
            <numerusform>The clip has %n sound stream instead of one.</numerusform>
            <numerusform>The clip has %n sound streams instead of one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clip has %n subtitle tracks that are not WebVTT.</source>
        <translation>
            <numerusform>The clip has %n subtitle track that is not WebVTT.</numerusform>
            <numerusform>The clip has %n subtitle tracks that are not WebVTT.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClipWorkspace</name>
    <message numerus="yes">
        <source>%n clips are not finished. Quit anyway?</source>
        <translation>
            <numerusform>%n clip is not finished. Quit anyway?</numerusform>
            <numerusform>%n clips are not finished. Quit anyway?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ToolInventory</name>
    <message numerus="yes">
        <source>no answer within %n seconds</source>
        <translation>
            <numerusform>no answer within %n second</numerusform>
            <numerusform>no answer within %n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ToolVersion</name>
    <message numerus="yes">
        <source>%1, %n days old</source>
        <extracomment>%1 is yt-dlp&apos;s version; %n how many days ago it was released.</extracomment>
        <translation>
            <numerusform>%1, %n day old</numerusform>
            <numerusform>%1, %n days old</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The yt-dlp in the tools folder is %n days old (version %1), and the video service often stops working with old releases. Update it with &quot;Update yt-dlp&quot; under &quot;About Tessaro!&quot; in the settings menu, or run tessaro-clip --update-yt-dlp.</source>
        <extracomment>%n is yt-dlp&apos;s age in days, %1 its version. &quot;Update yt-dlp&quot; and &quot;About Tessaro!&quot; name a button and a menu entry of the program; tessaro-clip --update-yt-dlp is a command.</extracomment>
        <translation>
            <numerusform>The yt-dlp in the tools folder is %n day old (version %1), and the video service often stops working with old releases. Update it with &quot;Update yt-dlp&quot; under &quot;About Tessaro!&quot; in the settings menu, or run tessaro-clip --update-yt-dlp.</numerusform>
            <numerusform>The yt-dlp in the tools folder is %n days old (version %1), and the video service often stops working with old releases. Update it with &quot;Update yt-dlp&quot; under &quot;About Tessaro!&quot; in the settings menu, or run tessaro-clip --update-yt-dlp.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tessaro::ToolSetup</name>
    <message numerus="yes">
        <source>%1 are missing or not working, so clips cannot be made yet.</source>
        <extracomment>%1 names the tools, e.g. &quot;yt-dlp and Deno&quot;; %n is how many there are.</extracomment>
        <translation>
            <numerusform>%1 is missing or not working, so clips cannot be made yet.</numerusform>
            <numerusform>%1 are missing or not working, so clips cannot be made yet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 are missing or not working, so clips cannot be made yet. FFmpeg is missing too: install ffmpeg with your package manager.</source>
        <extracomment>%1 names the tools, e.g. &quot;yt-dlp and Deno&quot;; %n is how many there are.</extracomment>
        <translation>
            <numerusform>%1 is missing or not working, so clips cannot be made yet. FFmpeg is missing too: install ffmpeg with your package manager.</numerusform>
            <numerusform>%1 are missing or not working, so clips cannot be made yet. FFmpeg is missing too: install ffmpeg with your package manager.</numerusform>
        </translation>
    </message>
</context>
</TS>
