// A bridge that records every call and lets a test emit events, standing in for the shell.
import type { Bridge, EventEnvelope } from '../../src/api/bridge';

export interface Call {
  command: string;
  args: Record<string, unknown>;
}

export function installRecordingBridge(
  answer: (command: string, args: Record<string, unknown>) => unknown = () => null,
) {
  const calls: Call[] = [];
  const subscriptions = new Map<number, { event: string; callback: (e: EventEnvelope) => void }>();
  let nextId = 1;
  const bridge: Bridge = {
    invoke: async (command, args) => {
      calls.push({ command, args });
      return answer(command, args);
    },
    listen: async (event, callback) => {
      const id = nextId++;
      subscriptions.set(id, { event, callback });
      return id;
    },
    unlisten: async (_event, id) => {
      subscriptions.delete(id);
    },
  };
  globalThis.__ZOLT_SHELL__ = true;
  globalThis.__ZOLT_BRIDGE__ = bridge;
  return {
    calls,
    emit(event: string, payload: unknown) {
      for (const s of [...subscriptions.values()]) {
        if (s.event === event) s.callback({ event, payload });
      }
    },
    listening: (event: string) => [...subscriptions.values()].filter((s) => s.event === event).length,
    uninstall() {
      delete globalThis.__ZOLT_SHELL__;
      delete globalThis.__ZOLT_BRIDGE__;
    },
  };
}

// Lets pending promise callbacks run.
export const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
