// The players' push tokens, in the installations class, which only the server reads.
async function storePushToken(userId, token) {
  if (token.length > 4096) return;
  let inst = await new Parse.Query(Parse.Installation).equalTo('userId', userId).first({ useMasterKey: true });
  if (!inst) inst = new Parse.Installation();
  inst.set('userId', userId);
  inst.set('deviceToken', token);
  // A device token of 64 hexadecimal digits is Apple's; the others are Google's.
  inst.set('deviceType', /^[0-9a-fA-F]{64}$/.test(token) ? 'ios' : 'android');
  await inst.save(null, { useMasterKey: true });
}

module.exports = { storePushToken };
