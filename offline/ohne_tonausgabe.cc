// espeak-ng 1.51, as Debian ships it, sets up a sound device whenever its
// output is set up, even when it only hands the samples back: libpcaudio
// then reads PulseAudio's configuration and the machine id and connects to
// the sound server's socket. The tool writes files and plays nothing, and
// on a server or in a container that contact is a delay or a hang. This
// definition of libpcaudio's one entry point, exported from the program
// to the libraries it loads (ohne_tonausgabe.liste), comes first when
// espeak-ng asks for it: no device, so nothing of the sound system is
// touched. espeak-ng plays nothing without one; handing samples back
// needs none.
struct audio_object;

extern "C" __attribute__((visibility("default"))) audio_object*
create_audio_device_object(const char* /*device*/,
                           const char* /*application_name*/,
                           const char* /*description*/) {
  return nullptr;
}
