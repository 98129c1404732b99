// The desktop shell defines two globals in every page before any page script runs:
//
//   window.__ZOLT_SHELL__ = true;            // marker: the page runs inside the shell
//   window.__ZOLT_BRIDGE__ = {               // the script bridge
//     invoke(command, args)  -> Promise: the command's JSON result, or rejects with its error
//                                        value (normally the error sentence as text);
//     listen(event, callback) -> Promise of the shell's subscription id; from then on every
//                                        emission of `event`, from any window or source, reaches
//                                        callback({ event, payload });
//     unlisten(event, id)    -> Promise: drops that subscription.
//   };
//
// The screen tests install a fake back end with the same shape.

export interface EventEnvelope {
  event: string;
  payload: unknown;
}

export interface Bridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, callback: (envelope: EventEnvelope) => void): Promise<number>;
  unlisten(event: string, id: number): Promise<void>;
}

declare global {
  var __ZOLT_SHELL__: boolean | undefined;
  var __ZOLT_BRIDGE__: Bridge | undefined;
}

export const kOutsideShell = 'Dovra must run inside its desktop shell';

export function insideShell(): boolean {
  return globalThis.__ZOLT_SHELL__ === true && globalThis.__ZOLT_BRIDGE__ !== undefined;
}

export function invokeCommand<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  if (!insideShell()) return Promise.reject(new Error(kOutsideShell));
  return globalThis.__ZOLT_BRIDGE__!.invoke(command, args) as Promise<T>;
}

export type Unsubscribe = () => void;

// Resolves to an operation that stops the handler first and then drops the shell's subscription.
// Outside the shell the handler is never called and the operation does nothing.
export async function listenEvent<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<Unsubscribe> {
  if (!insideShell()) return () => {};
  const bridge = globalThis.__ZOLT_BRIDGE__!;
  let active = true;
  const id = await bridge.listen(event, (envelope) => {
    if (active) handler(envelope.payload as T);
  });
  return () => {
    if (!active) return;
    active = false;
    bridge.unlisten(event, id).catch(() => {});
  };
}
