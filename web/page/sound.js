// SPDX-License-Identifier: MIT
// The program's sound through Web Audio: each buffer scheduled back to back behind what plays,
// a little ahead of now.
const audio = { context: null, rate: 11025, next: 0, playing: new Set() };
const AUDIO_LEAD_S = 0.02;

// Made on the player's tap: browsers start sound only after a gesture.
export function makeAudioContext() {
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass || audio.context) return;
  try {
    audio.context = new AudioContextClass();
  } catch (e) {
    audio.context = null;
  }
}

export function resumeAudio() {
  if (audio.context && audio.context.state === "suspended") audio.context.resume();
}

export function audioOpen(rate, channels, bits) {
  audio.rate = rate;
  return channels === 1 && bits === 16;
}

export function audioWrite(bytes) {
  const ctx = audio.context;
  if (!ctx || bytes.length < 2) return;
  const samples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
  const buffer = ctx.createBuffer(1, samples.length, audio.rate);
  const channel = buffer.getChannelData(0);
  for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  const start = Math.max(ctx.currentTime + AUDIO_LEAD_S, audio.next);
  source.start(start);
  audio.next = start + buffer.duration;
  audio.playing.add(source);
  source.onended = () => audio.playing.delete(source);
}

export function audioReset() {
  for (const source of audio.playing) {
    try {
      source.stop();
    } catch (e) {
      // already stopped
    }
  }
  audio.playing.clear();
  audio.next = 0;
}
