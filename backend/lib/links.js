// Short invite links, made by the short-link service with the server's key. A player makes
// links only for its own paths (the prefix, then "friendrequest?senderId=" and its own user
// id, or the prefix, its user id and "/"), and a path is made once: a path made before is
// refused, never overwritten.
const settings = require('./settings');

const TEXT_FIELDS = {
  title: 'social_title',
  desc: 'social_description',
  imageUrl: 'social_image_url',
  name: 'name',
  url: 'url',
  androidFallbackUrl: 'android_fallback_url',
  iosFallbackUrl: 'ios_fallback_url',
  referrer: 'referrer',
};
const FLAGS = { forcedRedirect: 'enable_forced_redirect', iosDeferredDeepLinking: 'ios_deferred_deep_linking_enabled' };
// The service words a taken path in its answer text, whatever the status.
const TAKEN = /already been taken|path has already/i;

function ownsPath(uid, path) {
  const prefix = settings.links.prefix;
  if (!path.startsWith(prefix)) return false;
  const rest = path.slice(prefix.length);
  if (rest.startsWith(`${encodeURIComponent(uid)}/`)) return true;
  const q = rest.indexOf('?');
  if (q < 0 || rest.slice(0, q) !== 'friendrequest') return false;
  const params = new URLSearchParams(rest.slice(q + 1));
  return params.getAll('senderId').length === 1 && params.get('senderId') === uid;
}

function fail(error, extra = {}) {
  return { success: false, error, ...extra };
}

async function create(uid, params) {
  const { path } = params;
  if (typeof path !== 'string' || path === '' || path.length > 512) return fail('Link is required');
  if (!ownsPath(uid, path)) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'not your path');
  const taken = await new Parse.Query('PV_Link').equalTo('path', path).first({ useMasterKey: true });
  if (taken) return fail('path already taken', { exists: true });
  const { endpoint, key, timeoutMs } = settings.links;
  if (!endpoint || !key) return fail('short links are not set up');
  const body = { path, options: { shorten: params.shorten !== false } };
  for (const [from, to] of Object.entries(TEXT_FIELDS)) {
    if (typeof params[from] === 'string' && params[from].length <= 2048) body[to] = params[from];
  }
  for (const [from, to] of Object.entries(FLAGS)) body[to] = params[from] === true;
  if (settings.links.androidPackage) body.android_app = { package_name: settings.links.androidPackage };
  if (settings.links.iosBundle) body.ios_app = { bundle_id: settings.links.iosBundle };
  let reply, text, answer;
  // One more try when the connection broke before an answer (a pooled connection the service
  // had closed); a time-out is not tried again.
  for (let attempt = 1; ; attempt += 1) {
    try {
      reply = await fetch(`${endpoint}links`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json', Authorization: `Bearer ${key}` },
        body: JSON.stringify(body),
        signal: AbortSignal.timeout(timeoutMs),
      });
      text = await reply.text();
      break;
    } catch (e) {
      if (attempt >= 2 || e.name === 'TimeoutError') return fail('network error');
    }
  }
  try {
    answer = JSON.parse(text);
  } catch (e) {
    answer = {};
  }
  if (reply.status === 409 || TAKEN.test(text)) return fail('path already taken', { exists: true });
  if (!reply.ok) return fail(`service answered ${reply.status}`);
  const link = new Parse.Object('PV_Link');
  link.set({ userId: uid, path, url: typeof answer.url === 'string' ? answer.url : '' });
  link.setACL(new Parse.ACL());
  try {
    await link.save(null, { useMasterKey: true });
  } catch (e) {
    if (e.code === Parse.Error.DUPLICATE_VALUE) return fail('path already taken', { exists: true });
    throw e;
  }
  return { success: true, url: answer.url, path: answer.path || path, shortened_path: answer.shortened_path };
}

module.exports = { create, ownsPath };
