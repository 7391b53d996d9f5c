/* A stand-in for JACK's client library, carried in the disk's runtime as libjack.so.0.
 *
 * The synthesizer the mixer uses for MIDI links JACK's client library for an output
 * driver of its own, which these programs never use: they play everything through SDL.
 * A desktop without JACK lacks that library, and then the mixer, the synthesizer and
 * every sound with them fail to load. This library answers the functions the
 * synthesizer links (all of them: it is bound at load time) and never connects, so any
 * JACK output falls back to another; SDL's own JACK driver, finding it, is unusable too.
 * The list of functions is checked against the synthesizer when the runtime is made. */
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#define STANDIN __attribute__((visibility("default")))

typedef struct standin_client jack_client_t;
typedef struct standin_port jack_port_t;
typedef uint32_t jack_nframes_t;
typedef void *jack_callback; /* every callback type: never called */

/* JackFailure | JackServerFailed */
enum { standin_no_server = 0x01 | 0x10 };

STANDIN jack_client_t *jack_client_open(const char *name, int options, int *status, ...)
{
    (void)name;
    (void)options;
    if (status)
        *status = standin_no_server;
    return NULL;
}

STANDIN int jack_client_close(jack_client_t *client) { (void)client; return 0; }
STANDIN int jack_activate(jack_client_t *client) { (void)client; return -1; }
STANDIN int jack_deactivate(jack_client_t *client) { (void)client; return -1; }

STANDIN int jack_set_process_callback(jack_client_t *c, jack_callback f, void *arg)
{ (void)c; (void)f; (void)arg; return -1; }
STANDIN int jack_set_sample_rate_callback(jack_client_t *c, jack_callback f, void *arg)
{ (void)c; (void)f; (void)arg; return -1; }
STANDIN int jack_set_buffer_size_callback(jack_client_t *c, jack_callback f, void *arg)
{ (void)c; (void)f; (void)arg; return -1; }
STANDIN int jack_set_port_registration_callback(jack_client_t *c, jack_callback f, void *arg)
{ (void)c; (void)f; (void)arg; return -1; }
STANDIN void jack_on_shutdown(jack_client_t *c, jack_callback f, void *arg) { (void)c; (void)f; (void)arg; }

STANDIN jack_port_t *jack_port_register(jack_client_t *c, const char *name, const char *type,
                                        unsigned long flags, unsigned long buffer_size)
{ (void)c; (void)name; (void)type; (void)flags; (void)buffer_size; return NULL; }
STANDIN void *jack_port_get_buffer(jack_port_t *port, jack_nframes_t frames) { (void)port; (void)frames; return NULL; }
STANDIN const char *jack_port_name(const jack_port_t *port) { (void)port; return ""; }
STANDIN const char **jack_get_ports(jack_client_t *c, const char *pattern, const char *type, unsigned long flags)
{ (void)c; (void)pattern; (void)type; (void)flags; return NULL; }
STANDIN int jack_connect(jack_client_t *c, const char *from, const char *to) { (void)c; (void)from; (void)to; return -1; }
STANDIN jack_nframes_t jack_get_sample_rate(jack_client_t *c) { (void)c; return 0; }
STANDIN jack_nframes_t jack_get_buffer_size(jack_client_t *c) { (void)c; return 0; }
STANDIN void jack_free(void *p) { free(p); }

STANDIN uint32_t jack_midi_get_event_count(void *buffer) { (void)buffer; return 0; }
STANDIN int jack_midi_event_get(void *event, void *buffer, uint32_t index)
{ (void)event; (void)buffer; (void)index; return -ENODATA; }
